#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows packages under Wine: the ZIP holds a working program and its papers; the
# installer, run silently, installs for the user into %LOCALAPPDATA%\Programs\KRONO and puts
# that folder on the user's PATH, where SETUP works; the uninstaller, silent too, takes
# everything away again, the old programs SETUP left aside included, and the PATH entry.
# $1 is the ZIP, $2 the installer.
source "$(dirname "$0")/lib.sh"

ZIP="${1:-}"
INSTALLER="${2:-}"
[ -f "$ZIP" ] && [ -f "$INSTALLER" ] || fail "usage: $0 KRONO.ZIP KRONO-SETUP.EXE"
TODAY="Κυριακή, 12 Μαϊου, 2024           6:17 μ.μ.  133-233 [19]        0     0. 0. 0"$'\n'

# --- The ZIP: one folder with the program, the README and the manual in both languages.
mkdir "$WORK/zip"
(cd "$WORK/zip" && unzip -q "$ZIP")
folder="$(find "$WORK/zip" -mindepth 1 -maxdepth 1 -type d)"
[ "$(find "$WORK/zip" -mindepth 1 -maxdepth 1 | wc -l)" = 1 ] || fail "the ZIP does not hold one folder"
for file in krono.exe README.md krono.html krono.el.html; do
  [ -s "$folder/$file" ] || fail "the ZIP has no $file"
done
grep -q '<meta charset="utf-8"' "$folder/krono.el.html" || fail "the Greek manual page names no character set"
run_exe "$folder/krono.exe"
expect_status 0
expect_lines "$WORK/out" "$TODAY"

# --- The installer, silently, for this user.
local_data="$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r\n')"
[ -n "$local_data" ] || fail "Wine names no %LOCALAPPDATA%"
installed="$(winepath -u "$local_data\\Programs\\KRONO" 2>/dev/null)"
installed="${installed%/}"
windows_installed="$local_data\\Programs\\KRONO"
rm -rf "$installed"
user_path() { { wine reg query 'HKCU\Environment' /v Path 2>/dev/null || true; } | tr -d '\r' | sed -n 's/.*REG_[A-Z_]*SZ[[:space:]]*//p'; }
path_before="$(user_path)"

wine "$INSTALLER" /S >/dev/null 2>&1 </dev/null || fail "the installer failed"
for file in krono.exe README.md krono.html krono.el.html Uninstall.exe; do
  [ -s "$installed/$file" ] || fail "the installer put no $file in $installed"
done
case ";$(user_path);" in
  *";$windows_installed;"*) ;;
  *) fail "the user's PATH lacks the program's folder: $(user_path)" ;;
esac
wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\KRONO' >/dev/null 2>&1 ||
  fail "no uninstall entry for the user"
# A second installation neither fails nor adds the folder twice.
wine "$INSTALLER" /S >/dev/null 2>&1 </dev/null || fail "the installer failed the second time"
[ "$(printf '%s' "$(user_path)" | tr ';' '\n' | grep -cxF "$windows_installed")" = 1 ] ||
  fail "the PATH holds the folder more than once: $(user_path)"

# --- The installed program works, and SETUP can rewrite it there; its old program is left
# aside, as with every SETUP of a running program.
printf '12.5 Μια σημείωση\r\n' >"$WORK/σημειώσεις.txt"
run_exe "$installed/krono.exe" setup "$(windows_path "$WORK/σημειώσεις.txt")"
expect_status 0
run_exe "$installed/krono.exe"
expect_lines "$WORK/out" "$TODAY ▼ [0. 0. 0] Μια σημείωση"$'\n'
[ -n "$(find "$installed" -maxdepth 1 -name '.krono.exe-*.old')" ] || fail "SETUP left nothing aside to test the uninstaller with"

# --- The uninstaller, silently: it starts a copy of itself elsewhere and ends, so the end
# is waited for by the folder's going.
wine "$installed/Uninstall.exe" /S >/dev/null 2>&1 </dev/null || fail "the uninstaller failed"
for _ in $(seq 1 100); do
  [ -e "$installed" ] || break
  sleep 0.2
done
if [ -e "$installed" ]; then
  find "$installed" >&2
  fail "the uninstaller left the folder behind"
fi
[ "$(user_path)" = "$path_before" ] || fail "the PATH is not as before: '$(user_path)', was '$path_before'"
if wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\KRONO' >/dev/null 2>&1; then
  fail "the uninstall entry is still there"
fi

echo "Windows packages under Wine: all checks passed"
