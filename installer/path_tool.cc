// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/path_tool.h"

#include "installer/path_list.h"
#include "platform/user_environment.h"

namespace krono {
namespace {

// A folder that PATH can hold as one entry: some text besides "\", and no ";" (which would
// split it), no quote and no control character.
bool IsFolderForPath(const std::u16string& folder) {
  if (folder.find_first_not_of(u'\\') == std::u16string::npos) return false;
  for (const char16_t unit : folder) {
    if (unit < 0x20 || unit == u';' || unit == u'"') return false;
  }
  return true;
}

bool ReadsAs(const std::u16string& variable, const UserVariable& expected) {
  const UserVariable now = ReadUserVariable(variable);
  return now.Kind == expected.Kind && now.Text == expected.Text;
}

// Gives the variable `wanted`: removed when it is absent.
bool Store(const std::u16string& variable, const UserVariable& wanted) {
  if (wanted.Kind == VariableKind::Absent) return RemoveUserVariable(variable);
  return WriteUserVariable(variable, wanted.Text, wanted.Kind);
}

}  // namespace

int ChangeUserPath(const std::u16string& variable, PathChange change, const std::u16string& folder) {
  if (!IsFolderForPath(folder)) return kPathToolMisused;
  const UserVariable before = ReadUserVariable(variable);
  if (before.Kind == VariableKind::Unreadable) return kPathUnreadable;
  UserVariable after = before;
  switch (change) {
    case PathChange::Add: after.Text = PathWithFolder(before.Text, folder); break;
    case PathChange::Remove: after.Text = PathWithoutFolder(before.Text, folder); break;
  }
  if (after.Text == before.Text) return kPathChanged;
  if (after.Text.empty()) {
    after.Kind = VariableKind::Absent;
  } else if (after.Kind == VariableKind::Absent) {
    after.Kind = VariableKind::Expandable;
  }
  if (!Store(variable, after) || !ReadsAs(variable, after)) {
    // Whatever the system made of it, the old text goes back.
    static_cast<void>(Store(variable, before));
    return kPathWriteFailed;
  }
  AnnounceEnvironmentChange();
  return kPathChanged;
}

int RunPathTool(const std::vector<std::u16string>& arguments) {
  if (arguments.size() != 2) return kPathToolMisused;
  if (arguments[0] == u"add") return ChangeUserPath(u"Path", PathChange::Add, arguments[1]);
  if (arguments[0] == u"remove") return ChangeUserPath(u"Path", PathChange::Remove, arguments[1]);
  return kPathToolMisused;
}

}  // namespace krono
