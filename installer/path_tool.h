// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace krono {

// The installer's helper, krono-path.exe: it puts the program's folder on the user's PATH
// and takes it off again, reading and writing the variable whole whatever its length and
// keeping the way it is kept (plain or expandable); a new PATH is expandable, as the
// system's own is. Where it cannot do that safely it changes nothing.
//
//   krono-path add FOLDER      the folder joins the PATH, once
//   krono-path remove FOLDER   the entries that name the folder go, every other one stays

// Its exit statuses.
inline constexpr int kPathChanged = 0;       // done, or nothing to do
inline constexpr int kPathUnreadable = 1;    // the variable is no text that can be written
                                             // back whole; it was left alone
inline constexpr int kPathWriteFailed = 2;   // the system refused the change; the variable
                                             // is as it was
inline constexpr int kPathToolMisused = 64;  // not one of the command lines above

enum class PathChange { Add, Remove };

// Makes the change to the user variable `variable` (the PATH, or a test's own) and tells
// the running programs when it changed it; one of the exit statuses above. The new text is
// read back, and put back as it was when it does not read back as written. An emptied
// variable is removed.
[[nodiscard]] int ChangeUserPath(const std::u16string& variable, PathChange change, const std::u16string& folder);

// The helper's whole run, on its arguments after its own name.
[[nodiscard]] int RunPathTool(const std::vector<std::u16string>& arguments);

}  // namespace krono
