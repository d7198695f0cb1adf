// SPDX-License-Identifier: GPL-3.0-or-later
#include "selfconfig/setup_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "selfconfig/setup_command_fixtures.h"
#include "tests/fixtures.h"

// SETUP and what Windows has of permissions: the read-only attribute.

namespace krono {
namespace {

TEST(RunSetup, LeavesAReadOnlyProgramAsItWas) {
  ProgramFixture fixture;
  const std::string original = fixture.before + BlockWithPath("$KRONO.DAT");
  WriteWholeFile(fixture.program, original);
  // Without the owner's write permission the file is read-only.
  std::filesystem::permissions(fixture.program, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  SettingsBlock block = BuiltInSettings();
  const SetupOutcome outcome = OutcomeOfSetup({"setup", "C:\\x.txt"}, fixture.program.string(), block);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.console, kFailed);
  EXPECT_EQ(ReadWholeFile(fixture.program), original);
  EXPECT_EQ(NamesIn(fixture.directory.Path), std::vector<std::string>{"krono"});
  std::filesystem::permissions(fixture.program, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
}

}  // namespace
}  // namespace krono
