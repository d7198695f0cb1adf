// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "tests/fixtures.h"

namespace krono {
namespace {

// Sets the locale variables of the environment for one test, and puts them back after it.
class LocaleVariables : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.push_back(value == nullptr ? std::nullopt : std::optional<std::string>(value));
      ::unsetenv(name);
    }
  }
  void TearDown() override {
    for (std::size_t k = 0; k < std::size(kNames); ++k) {
      if (saved_[k]) {
        ::setenv(kNames[k], saved_[k]->c_str(), 1);
      } else {
        ::unsetenv(kNames[k]);
      }
    }
  }
  static constexpr const char* kNames[] = {"LC_ALL", "LC_CTYPE", "LANG", "LOCPATH"};
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(LocaleVariables, LocaleCharacterSetAnswersANameThatStatesItsSet) {
  struct Case {
    const char* all;
    const char* type;
    const char* lang;
    const char* set;
  };
  const Case kCases[] = {
      {nullptr, nullptr, nullptr, "ANSI_X3.4-1968"},  // nothing set: the C locale
      {"C", "el_GR.CP737", "el_GR.CP737", "ANSI_X3.4-1968"},
      {"POSIX", nullptr, nullptr, "ANSI_X3.4-1968"},
      {"el_GR.UTF-8", "C", "C", "UTF-8"},
      {"", "el_GR.utf8", "C", "UTF-8"},   // an empty variable counts as unset
      {"", "", "C.UTF-8", "UTF-8"},
      {nullptr, nullptr, "el_GR.UTF-8@euro", "UTF-8"},
      {nullptr, nullptr, "xx_YY.UTF-8", "UTF-8"},  // not installed: UTF-8 all the same
      {nullptr, nullptr, "xx_YY.u_T-f.8", "UTF-8"},  // only letters and digits count
      {nullptr, nullptr, "xx_YY.UTF-88", ""},        // another set, and not installed
      {nullptr, nullptr, "xx_YY.UTF", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << (c.all ? c.all : "-") << " " << (c.type ? c.type : "-") << " "
                                      << (c.lang ? c.lang : "-"));
    for (const auto& [name, value] : {std::pair{"LC_ALL", c.all}, {"LC_CTYPE", c.type}, {"LANG", c.lang}}) {
      if (value == nullptr) {
        ::unsetenv(name);
      } else {
        ::setenv(name, value, 1);
      }
    }
    EXPECT_EQ(LocaleCharacterSet(), c.set);
  }
}

TEST_F(LocaleVariables, LocaleCharacterSetAsksTheLibraryForAnyOtherName) {
  // A code page 737 locale that is not installed is not adopted: no set is reported.
  ::setenv("LANG", "xx_YY.CP737", 1);
  EXPECT_EQ(LocaleCharacterSet(), "");
  // Under a place of the user's own, even a name that states UTF-8 is looked up there.
  const TemporaryDirectory empty;
  ::setenv("LOCPATH", empty.Path.c_str(), 1);
  ::setenv("LANG", "xx_YY.UTF-8", 1);
  EXPECT_EQ(LocaleCharacterSet(), "");
}

}  // namespace
}  // namespace krono
