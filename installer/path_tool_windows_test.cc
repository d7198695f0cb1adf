// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/path_tool.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/user_environment.h"

// The helper on the user's real variables, under a name of the test's own.

namespace krono {
namespace {

// Takes a stored variable through add, repeated add, remove and repeated remove, reading it back
// after each step. The starting texts come from PathOfLength, so the expected result can be built
// by plain joining. Only the first test stores anything: the second goes through RunPathTool,
// which works on the real Path, so it passes nothing but arguments that are refused before any
// read or write.
const std::u16string kVariable = u"KronoTestPath";
const std::u16string kFolder = u"C:\\Users\\Νίκος\\AppData\\Local\\Programs\\KRONO";

// A PATH of `length` characters, Greek names and a %NAME% among them; `endsWithSeparator`
// makes its last character a ";".
std::u16string PathOfLength(std::size_t length, bool endsWithSeparator) {
  std::u16string path;
  for (int entry = 0; path.size() < length; ++entry) {
    path += entry % 3 == 0 ? u"%USERPROFILE%\\bin" : u"C:\\Προγράμματα\\εργαλείο";
    path += static_cast<char16_t>(u'0' + entry % 10);
    path += u';';
  }
  // The loop may overshoot: for 1000, 44 entries make 1010 characters and the last ten are cut
  // off.
  path.resize(length);
  // The cut can fall anywhere in an entry, so the last character is set outright; an empty text
  // has none to set.
  if (length > 0) path.back() = endsWithSeparator ? u';' : u'x';
  return path;
}

struct RoundTripCase {
  std::size_t length;
  VariableKind kind;
  bool endsWithSeparator;
};

TEST(ChangeUserPath, AddsAndRemovesTheFolderAloneWhateverThePathsLength) {
  constexpr RoundTripCase cases[] = {
      {0, VariableKind::Absent, false},
      {1000, VariableKind::Expandable, true},
      {1023, VariableKind::Expandable, false},
      {1259, VariableKind::Expandable, false},
      {4000, VariableKind::Plain, false},
      {40000, VariableKind::Expandable, false},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.length);
    const std::u16string path = PathOfLength(c.length, c.endsWithSeparator);
    // A failed ASSERT skips the cleanup at the end, so each case first clears what may be left.
    ASSERT_TRUE(RemoveUserVariable(kVariable));
    if (c.kind != VariableKind::Absent) {
      ASSERT_TRUE(WriteUserVariable(kVariable, path, c.kind));
    }

    ASSERT_EQ(ChangeUserPath(kVariable, PathChange::Add, kFolder), kPathChanged);
    UserVariable now = ReadUserVariable(kVariable);
    // A new PATH is expandable, as the system's own; an existing one keeps its kind.
    EXPECT_EQ(now.Kind, c.kind == VariableKind::Absent ? VariableKind::Expandable : c.kind);
    // "a;" becomes "a;FOLDER;" and "a" becomes "a;FOLDER": the closing separator is kept, so
    // removal can restore the old text exactly.
    const std::u16string expected = path.empty()           ? kFolder
                                    : c.endsWithSeparator ? path + kFolder + u";"
                                                          : path + u";" + kFolder;
    EXPECT_EQ(now.Text, expected);
    // Installed again: the folder is there once.
    ASSERT_EQ(ChangeUserPath(kVariable, PathChange::Add, kFolder), kPathChanged);
    EXPECT_EQ(ReadUserVariable(kVariable).Text, now.Text);

    ASSERT_EQ(ChangeUserPath(kVariable, PathChange::Remove, kFolder), kPathChanged);
    now = ReadUserVariable(kVariable);
    // In the absent case the folder was the only entry, so its removal empties the text and
    // ChangeUserPath deletes the variable.
    EXPECT_EQ(now.Kind, c.kind);
    EXPECT_EQ(now.Text, path);
    ASSERT_EQ(ChangeUserPath(kVariable, PathChange::Remove, kFolder), kPathChanged);
    EXPECT_EQ(ReadUserVariable(kVariable).Text, path);
  }
  ASSERT_TRUE(RemoveUserVariable(kVariable));
}

TEST(RunPathTool, RefusesWhatItCannotDoWithoutTouchingThePath) {
  const std::vector<std::u16string> misuses[] = {
      {}, {u"add"}, {u"add", kFolder, u"more"}, {u"ADD", kFolder}, {u"add", u""}, {u"add", u"\\\\"},
      {u"add", u"C:\\a;b"}, {u"remove", u"C:\\\"x\""}, {u"check", kFolder}, {u"add", u"C:\\a\nb"},
  };
  for (const std::vector<std::u16string>& arguments : misuses) {
    SCOPED_TRACE(arguments.size());
    EXPECT_EQ(RunPathTool(arguments), kPathToolMisused);
  }
}

}  // namespace
}  // namespace krono
