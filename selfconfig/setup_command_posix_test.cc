// SPDX-License-Identifier: GPL-3.0-or-later
#include "selfconfig/setup_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
