// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/user_environment.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/windows/wide_text.h"

namespace krono {
namespace {

// Exercises reading, writing and removing a user variable in the real registry key of the user who
// runs the tests. One test writes with WriteUserVariable and reads back; the other plants raw
// bytes with SetRawValue, which gets past the checks of WriteUserVariable, and looks at what
// ReadUserVariable makes of them. Both use the same value name, so they must not run at the same
// time, and a failed ASSERT can leave the value behind.
const std::u16string kVariable = u"KronoTestVariable";

// Sets the variable's raw value: `bytes` as the system is to keep them, of `type`.
void SetRawValue(DWORD type, const std::string& bytes) {
  HKEY key = nullptr;
  // A failed ASSERT leaves only this function; the calling test goes on and reads whatever value
  // is there.
  ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, L"Environment", 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
  EXPECT_EQ(::RegSetValueExW(key, L"KronoTestVariable", 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                             static_cast<DWORD>(bytes.size())),
            ERROR_SUCCESS);
  ::RegCloseKey(key);
}

TEST(ReadUserVariable, GivesTheTextWholeAndItsKind) {
  std::u16string text;
  while (text.size() < 40000) text += u"C:\\Προγράμματα\\%HOME%;";
  // The second round writes the same text over the first, so only the stored type tells the two
  // apart.
  for (const VariableKind kind : {VariableKind::Plain, VariableKind::Expandable}) {
    ASSERT_TRUE(WriteUserVariable(kVariable, text, kind));
    const UserVariable read = ReadUserVariable(kVariable);
    EXPECT_EQ(read.Kind, kind);
    EXPECT_EQ(read.Text, text);
  }
  ASSERT_TRUE(RemoveUserVariable(kVariable));
  EXPECT_EQ(ReadUserVariable(kVariable).Kind, VariableKind::Absent);
  // Removing a variable that is already gone counts as success.
  EXPECT_TRUE(RemoveUserVariable(kVariable));
}

struct RawCase {
  DWORD type;
  std::string bytes;
  VariableKind kind;
  std::u16string text;
};

TEST(ReadUserVariable, TellsWhatCannotBeWrittenBackWhole) {
  // The lengths are given because the bytes hold nulls, at which a bare literal would end.
  const RawCase cases[] = {
      // Text without its terminating null reads as the same text.
      {REG_SZ, std::string("a\0;\0", 4), VariableKind::Plain, u"a;"},
      {REG_EXPAND_SZ, std::string("a\0\0\0", 4), VariableKind::Expandable, u"a"},
      {REG_SZ, std::string(), VariableKind::Plain, u""},
      // A null inside, half a character, or no text at all.
      {REG_SZ, std::string("a\0\0\0b\0\0\0", 8), VariableKind::Unreadable, u""},
      {REG_EXPAND_SZ, std::string("a\0b", 3), VariableKind::Unreadable, u""},
      {REG_BINARY, std::string("a\0\0\0", 4), VariableKind::Unreadable, u""},
      {REG_MULTI_SZ, std::string("a\0\0\0\0\0", 6), VariableKind::Unreadable, u""},
      {REG_DWORD, std::string("\1\0\0\0", 4), VariableKind::Unreadable, u""},
  };
  for (const RawCase& c : cases) {
    SCOPED_TRACE(c.type);
    SetRawValue(c.type, c.bytes);
    const UserVariable read = ReadUserVariable(kVariable);
    EXPECT_EQ(read.Kind, c.kind);
    EXPECT_EQ(read.Text, c.text);
  }
  ASSERT_TRUE(RemoveUserVariable(kVariable));
}

}  // namespace
}  // namespace krono
