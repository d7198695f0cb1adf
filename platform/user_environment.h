// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace krono {

// The user's own environment variables as the system keeps them for new programs (on
// Windows, the values under HKEY_CURRENT_USER\Environment), read and written whole whatever
// their length. Only the Windows side has them; only the installer's helper uses them.

// How a variable's text is kept.
enum class VariableKind {
  Absent,      // there is no such variable
  Plain,       // text as it is
  Expandable,  // text in which %NAME% stands for another variable's value
  Unreadable,  // something that is no text (another kind of value, or text with a null
               // character inside), or the question failed
};

struct UserVariable {
  VariableKind Kind = VariableKind::Absent;
  std::u16string Text;  // without the terminating null the system may keep
};

// The variable called `name` (in any case of its letters).
[[nodiscard]] UserVariable ReadUserVariable(const std::u16string& name);

// Gives the variable `text`, kept as `kind` (Plain or Expandable), in one step: it either
// has the new text afterwards or still has the old one. False when the system refused.
[[nodiscard]] bool WriteUserVariable(const std::u16string& name, const std::u16string& text, VariableKind kind);

// Removes the variable; true also when there was none.
[[nodiscard]] bool RemoveUserVariable(const std::u16string& name);

// Tells the programs that are running that the user's environment changed, so that those
// that start programs (the desktop's shell) hand the new values on; gives up on a program
// that does not answer within a few seconds.
void AnnounceEnvironmentChange();

}  // namespace krono
