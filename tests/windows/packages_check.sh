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

# --- The ZIP: one folder with the program, the README, the manual in both languages and the
# example notes.
mkdir "$WORK/zip"
(cd "$WORK/zip" && unzip -q "$ZIP")
folder="$(find "$WORK/zip" -mindepth 1 -maxdepth 1 -type d)"
[ "$(find "$WORK/zip" -mindepth 1 -maxdepth 1 | wc -l)" = 1 ] || fail "the ZIP does not hold one folder"
for file in krono.exe README.md krono.html krono.el.html examples/greek-holidays.txt examples/greek-namedays.txt; do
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
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\KRONO'

# The user's PATH as the system keeps it, whole: "absent", or its kind and its UTF-16 text
# in hex, from an export of the registry (the query's text form would hide what matters).
cat >"$WORK/user_path.py" <<'END'
import re, sys
def canonical(kind, text):
    return "absent" if kind == "absent" else kind + ":" + text.encode("utf-16-le").hex()
if sys.argv[1] == "export":
    lines = open(sys.argv[2], encoding="utf-16").read().replace("\\\n", "").splitlines()
    section, found = None, "absent"
    for line in lines:
        if line.startswith("["):
            section = line.strip("[]").lower()
        elif section == "hkey_current_user\\environment" and line.lower().startswith('"path"='):
            data = line[7:]
            if data.startswith('"'):
                found = canonical("REG_SZ", re.sub(r'\\(.)', r'\1', data[1:-1]))
            else:
                kind, hex_bytes = data.split(":", 1)
                raw = bytes.fromhex(hex_bytes.replace(",", "").replace(" ", ""))
                found = {"hex(2)": "REG_EXPAND_SZ"}.get(kind, kind) + ":" + raw.hex()
                if found.startswith("REG_EXPAND_SZ:") and raw.endswith(b"\0\0"):
                    found = found[:-4]
    print(found)
elif sys.argv[1] == "canonical":
    print(canonical(sys.argv[2], sys.argv[3]))
elif sys.argv[1] == "make":
    # A PATH of the given length: Greek names and %NAME% among its entries, its last
    # character a ";" when asked for.
    length, ends_with_separator = int(sys.argv[2]), sys.argv[3] == "yes"
    text, entry = "", 0
    while len(text) < length:
        text += ("%USERPROFILE%\\bin" if entry % 3 == 0 else "C:\\Προγράμματα\\εργαλείο") + str(entry % 10) + ";"
        entry += 1
    text = text[:length]
    if length:
        text = text[:-1] + (";" if ends_with_separator else "x")
    print(text, end="")
END
user_path() {
  wine reg export 'HKCU\Environment' "$(windows_path "$WORK/environment.reg")" /y >/dev/null 2>&1 ||
    fail "the user's environment could not be exported"
  python3 "$WORK/user_path.py" export "$WORK/environment.reg"
}
# set_user_path KIND TEXT: KIND is absent, REG_SZ, REG_EXPAND_SZ or REG_BINARY (TEXT in hex).
set_user_path() {
  wine reg delete 'HKCU\Environment' /v Path /f >/dev/null 2>&1 || true
  [ "$1" = absent ] || wine reg add 'HKCU\Environment' /v Path /t "$1" /d "$2" /f >/dev/null 2>&1 ||
    fail "PATH could not be set"
}
# The uninstaller as a script that needs its status runs it: a copy of it outside the
# folder, told which folder is KRONO's (the uninstaller itself starts such a copy and ends
# at once). Its status is in $STATUS.
uninstall() {
  cp "$installed/Uninstall.exe" "$WORK/uninstall-copy.exe"
  set +e
  wine "$WORK/uninstall-copy.exe" /S "_?=$windows_installed" >/dev/null 2>&1 </dev/null
  STATUS=$?
  set -e
  rm -f "$WORK/uninstall-copy.exe"
}
install() {
  set +e
  wine "$INSTALLER" /S >/dev/null 2>&1 </dev/null
  STATUS=$?
  set -e
}
expect_installed() {
  for file in krono.exe README.md krono.html krono.el.html Uninstall.exe examples/greek-holidays.txt \
    examples/greek-namedays.txt; do
    [ -s "$installed/$file" ] || fail "$1: no $file in $installed"
  done
  wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "$1: no uninstall entry for the user"
}
expect_uninstalled() {
  [ ! -e "$installed" ] || { find "$installed" >&2; fail "$1: the uninstaller left the folder behind"; }
  if wine reg query "$uninstall_key" >/dev/null 2>&1; then fail "$1: the uninstall entry is still there"; fi
}

# PATHs of every length through install, install again and uninstall: the folder is added
# once at the end, and the uninstaller gives back the PATH that was there, byte for byte,
# its kind included. The installer's own strings hold only 1024 characters.
while read -r length kind ends_with_separator; do
  row="PATH of $length characters ($kind)"
  path_text="$(python3 "$WORK/user_path.py" make "$length" "$ends_with_separator")"
  set_user_path "$kind" "$path_text"
  before="$(user_path)"
  [ "$before" = "$(python3 "$WORK/user_path.py" canonical "$kind" "$path_text")" ] || fail "$row: not set as meant"
  if [ -z "$path_text" ]; then
    expected_text="$windows_installed" expected_kind=REG_EXPAND_SZ
  elif [ "$ends_with_separator" = yes ]; then
    expected_text="$path_text$windows_installed;" expected_kind="$kind"
  else
    expected_text="$path_text;$windows_installed" expected_kind="$kind"
  fi
  expected="$(python3 "$WORK/user_path.py" canonical "$expected_kind" "$expected_text")"
  install
  expect_status 0
  expect_installed "$row"
  [ "$(user_path)" = "$expected" ] || fail "$row: after installing, the PATH is $(user_path)"
  install
  expect_status 0
  [ "$(user_path)" = "$expected" ] || fail "$row: after installing again, the PATH is $(user_path)"
  uninstall
  expect_status 0
  expect_uninstalled "$row"
  [ "$(user_path)" = "$before" ] || fail "$row: after uninstalling, the PATH is $(user_path), was $before"
done <<'END'
0 absent no
1000 REG_EXPAND_SZ yes
1259 REG_EXPAND_SZ no
4000 REG_SZ no
END

# A PATH that is no text is left as it was: the installer says so with its status, and so
# does the uninstaller, which still removes the program.
set_user_path REG_BINARY 43003a005c00
before="$(user_path)"
install
expect_status 2
expect_installed "a PATH that is no text"
[ "$(user_path)" = "$before" ] || fail "the installer changed a PATH that is no text: $(user_path)"
uninstall
expect_status 2
expect_uninstalled "a PATH that is no text"
[ "$(user_path)" = "$before" ] || fail "the uninstaller changed a PATH that is no text: $(user_path)"

# --- The uninstaller while KRONO runs: it refuses and removes nothing, neither while the
# program runs as krono.exe nor after SETUP put the running program aside; once the
# program ends, it removes everything.
set_user_path REG_EXPAND_SZ 'C:\Tools'
install
expect_status 0
path_installed="$(user_path)"
mkfifo "$WORK/slow"
(wine "$installed/krono.exe" $(seq 1 3000) >"$WORK/slow" 2>/dev/null </dev/null; echo $? >"$WORK/slow.status") &
exec 7<"$WORK/slow"
IFS= read -r -N 1 _ <&7 || fail "the running program wrote nothing"
printf '12.5 Μια σημείωση\r\n' >"$WORK/σημειώσεις.txt"
for moment in "as krono.exe" "after SETUP"; do
  if [ "$moment" = "after SETUP" ]; then
    run_exe "$installed/krono.exe" setup "$(windows_path "$WORK/σημειώσεις.txt")"
    expect_status 0
    [ -n "$(find "$installed" -maxdepth 1 -name '.krono.exe-*.old')" ] || fail "SETUP put no running program aside"
  fi
  uninstall
  expect_status 2
  expect_installed "uninstalling while KRONO runs $moment"
  [ "$(user_path)" = "$path_installed" ] || fail "uninstalling while KRONO runs $moment changed the PATH"
done
cat <&7 >/dev/null
exec 7<&-
wait
uninstall
expect_status 0
expect_uninstalled "uninstalling once KRONO ended"
[ "$(user_path)" = "$(python3 "$WORK/user_path.py" canonical REG_EXPAND_SZ 'C:\Tools')" ] ||
  fail "uninstalling once KRONO ended left the PATH $(user_path)"

# --- Installed twice over, for what follows: the folder is on the PATH once.
set_user_path absent ""
path_before="$(user_path)"
install
expect_status 0
install
expect_status 0
expect_installed "installed twice"
[ "$(user_path)" = "$(python3 "$WORK/user_path.py" canonical REG_EXPAND_SZ "$windows_installed")" ] ||
  fail "the PATH is $(user_path) after installing twice"

# --- The installed program works, and SETUP can rewrite it there; its old program is left
# aside, as with every SETUP of a running program.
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
