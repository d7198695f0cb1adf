// SPDX-License-Identifier: GPL-3.0-or-later
#include "selfconfig/setup_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "selfconfig/setup_command_fixtures.h"
#include "tests/fixtures.h"

// SETUP and the POSIX permission bits, owner and group, which have no counterpart elsewhere.

namespace krono {
namespace {

TEST(RunSetup, KeepsThePermissionBitsAndTheOwner) {
  ProgramFixture fixture;
  WriteWholeFile(fixture.program, fixture.before + BlockWithPath("$KRONO.DAT"));
  ASSERT_EQ(::chmod(fixture.program.c_str(), 0751), 0);
  const bool privileged = ::geteuid() == 0;
  if (privileged) {
    ASSERT_EQ(::chown(fixture.program.c_str(), 65534, 65534), 0);
  }
  const mode_t mask = ::umask(077);  // a strict mask must not narrow the copy's bits
  SettingsBlock block = BuiltInSettings();
  const SetupOutcome outcome = OutcomeOfSetup({"setup", "/kept"}, fixture.program.string(), block);
  ::umask(mask);
  EXPECT_EQ(outcome.status, 0);
  struct stat status {};
  ASSERT_EQ(::stat(fixture.program.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0751u);
  if (privileged) {
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
  }
}

// An access control list in the system's own form: a version, then for each entry its kind,
// its permission bits and, for a named user or group, the number.
std::string ControlList(std::uint32_t namedUser) {
  struct Entry {
    std::uint16_t kind;
    std::uint16_t bits;
    std::uint32_t id;
  };
  constexpr std::uint32_t kNone = 0xFFFFFFFF;
  const Entry entries[] = {{0x01, 7, kNone}, {0x02, 7, namedUser}, {0x04, 5, kNone}, {0x10, 7, kNone}, {0x20, 1, kNone}};
  std::string list("\x02\0\0\0", 4);
  for (const Entry& entry : entries) list.append(reinterpret_cast<const char*>(&entry), sizeof entry);
  return list;
}

// The value of an extended attribute of the file, or "(none)".
std::string AttributeOf(const std::string& path, const char* name) {
  char value[512];
  const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
  return size < 0 ? std::string("(none)") : std::string(value, static_cast<std::size_t>(size));
}

TEST(RunSetup, KeepsTheExtendedAttributesAndTakesNoneFromTheDirectory) {
  ProgramFixture fixture;
  const std::string program = fixture.program.string();
  WriteWholeFile(fixture.program, fixture.before + BlockWithPath("$KRONO.DAT"));
  const std::string list = ControlList(4002);
  ASSERT_EQ(::chmod(program.c_str(), 0751), 0);
  const bool attributes = ::setxattr(program.c_str(), "user.origin", "packaged", 8, 0) == 0;
  const bool lists = ::setxattr(program.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) == 0;
  if (!attributes && !lists) GTEST_SKIP() << "the file system keeps no user attributes or access control lists";
  // New files of the directory would get a list that lets user 4003 write them.
  const std::string inherited = ControlList(4003);
  if (lists) {
    ASSERT_EQ(::setxattr(fixture.directory.Path.c_str(), "system.posix_acl_default", inherited.data(),
                         inherited.size(), 0), 0);
  }
  struct stat before {};
  ASSERT_EQ(::stat(program.c_str(), &before), 0);

  SettingsBlock block = BuiltInSettings();
  EXPECT_EQ(OutcomeOfSetup({"setup", "/kept"}, program, block).status, 0);
  EXPECT_EQ(ReadWholeFile(fixture.program), fixture.before + BlockWithPath("/kept"));
  EXPECT_EQ(AttributeOf(program, "user.origin"), attributes ? "packaged" : "(none)");
  EXPECT_EQ(AttributeOf(program, "system.posix_acl_access"), lists ? list : "(none)");
  struct stat after {};
  ASSERT_EQ(::stat(program.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode, before.st_mode);

  if (!lists) return;
  // A program without a list of its own gets none from the directory.
  ASSERT_EQ(::removexattr(program.c_str(), "system.posix_acl_access"), 0);
  ASSERT_EQ(::chmod(program.c_str(), 0750), 0);
  EXPECT_EQ(OutcomeOfSetup({"setup", "/again"}, program, block).status, 0);
  EXPECT_EQ(AttributeOf(program, "system.posix_acl_access"), "(none)");
  ASSERT_EQ(::stat(program.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0750u);
  EXPECT_EQ(NamesIn(fixture.directory.Path), std::vector<std::string>{"krono"});
}

TEST(RunSetup, LeavesTheProgramAsItWasWhenItsDirectoryOrItselfCannotBeWritten) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "permission bits stop no one with privileges; the end-to-end script "
                    "runs this as an unprivileged user";
  }
  for (const bool directoryLocked : {true, false}) {
    SCOPED_TRACE(directoryLocked ? "directory" : "file");
    ProgramFixture fixture;
    const std::string original = fixture.before + BlockWithPath("$KRONO.DAT");
    WriteWholeFile(fixture.program, original);
    if (directoryLocked) {
      ASSERT_EQ(::chmod(fixture.directory.Path.c_str(), 0555), 0);
    } else {
      ASSERT_EQ(::chmod(fixture.program.c_str(), 0555), 0);
    }
    SettingsBlock block = BuiltInSettings();
    const SetupOutcome outcome = OutcomeOfSetup({"setup", "/x"}, fixture.program.string(), block);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.console, kFailed);
    EXPECT_EQ(ReadWholeFile(fixture.program), original);
    EXPECT_EQ(NamesIn(fixture.directory.Path), std::vector<std::string>{"krono"});
  }
}

}  // namespace
}  // namespace krono
