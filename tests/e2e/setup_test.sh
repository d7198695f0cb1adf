#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SETUP on copies of the built program: what it stores, where later runs find it, and that
# no failure or race leaves a damaged program behind.
source "$(dirname "$0")/lib.sh" "$1"

MOMENT="2024-05-12 18:17:00"  # a plain Sunday, no Easter
EASTER="2024-05-05 12:00:00"  # Orthodox Easter 2024
SUCCEEDED="Η αλλαγή έγινε επιτυχώς"$'\n'
FAILED="Η αλλαγή απέτυχε"$'\n'
NOTE_LINE=" ▼ [0. 0. 0] Σημείωση"
EASTER_LINE=" ▼ [0. 0. 0] ΠΑΣΧΑ Ορθόδοξων Χριστιανών"
PRISTINE="$WORK/pristine"
cp "$KRONO" "$PRISTINE"

# How many times the settings block's marker occurs in a file.
marker_count() {
  python3 -c '
import sys
marker = bytes.fromhex("eb1f83cee4ebb307fe0489ca") * 2
print(open(sys.argv[1], "rb").read().count(marker))' "$1"
}
size_of() { stat -c %s "$1"; }

# The notes after a run's one result line.
expect_notes() {
  [ -s "$WORK/out" ] || fail "no result line (stderr: $(cat "$WORK/err"))"
  tail -n +2 "$WORK/out" >"$WORK/notes"
  expect_file "$WORK/notes" "$1"
}

# from_root COMMAND...: runs the command with / as the current directory.
from_root() {
  local back="$PWD"
  cd /
  "$@"
  cd "$back"
}

fresh_copy() {
  rm -f "$KRONO"
  cp "$PRISTINE" "$KRONO"
}

# --- The marker occurs once: in the fresh build, and after strip.
[ "$(marker_count "$KRONO")" = 1 ] || fail "the fresh build holds the marker $(marker_count "$KRONO") times"
strip -o "$WORK/stripped" "$KRONO"
[ "$(marker_count "$WORK/stripped")" = 1 ] || fail "the stripped copy holds the marker $(marker_count "$WORK/stripped") times"
[ "$(stored_path "$KRONO")" = '$KRONO.DAT' ] || fail "the default path is $(stored_path "$KRONO")"

# --- The default "$KRONO.DAT" is the file beside the program, wherever the run starts.
printf 'x Σημείωση\n' >"$WORK/KRONO.DAT"
from_root run_at "$MOMENT"
expect_status 0
expect_notes "$NOTE_LINE"$'\n'
rm "$WORK/KRONO.DAT"

# --- Setup of a path; the next run reads that file. The path keeps its case.
mkdir "$WORK/Notes"
printf 'x Σημείωση\n' >"$WORK/Notes/Mine.txt"
run_at "$MOMENT" SETUP "$WORK/Notes/Mine.txt"
expect_status 0
expect_file "$WORK/err" "$SUCCEEDED"
expect_file "$WORK/out" ""
[ "$(stored_path "$KRONO")" = "$WORK/Notes/Mine.txt" ] || fail "stored $(stored_path "$KRONO")"
[ "$(size_of "$KRONO")" = "$(size_of "$PRISTINE")" ] || fail "the block was not replaced in place"
[ "$(marker_count "$KRONO")" = 1 ] || fail "the marker is no longer once in the program"
run_at "$MOMENT"
expect_status 0
expect_notes "$NOTE_LINE"$'\n'
[ "$(ls -A "$WORK" | grep -c krono-setup)" = 0 ] || fail "a copy was left behind"

# --- Setup of no path: no annotation lookup at all, not even Easter's.
run_at "$EASTER"
expect_notes "$EASTER_LINE"$'\n'"$NOTE_LINE"$'\n'
run_at "$MOMENT" setup
expect_status 0
expect_file "$WORK/err" "$SUCCEEDED"
[ "$(stored_path "$KRONO")" = "" ] || fail "stored $(stored_path "$KRONO") for no path"
run_at "$EASTER"
expect_status 0
expect_notes ""

# --- "$" is stored as typed and stands for the program's directory at each start.
printf 'x Σημείωση\n' >"$WORK/beside.txt"
run_at "$MOMENT" setup '$beside.txt'
expect_status 0
[ "$(stored_path "$KRONO")" = '$beside.txt' ] || fail "stored $(stored_path "$KRONO")"
from_root run_at "$MOMENT"
expect_notes "$NOTE_LINE"$'\n'

# --- The program's directory is its file's, however it was started: by a path relative to
# another directory, or through a link that lies elsewhere. SETUP through the link rewrites
# the program and leaves the link a link.
mkdir -p "$WORK/elsewhere/inner"
ln -s "$KRONO" "$WORK/elsewhere/krono"
printf 'x Άλλη σημείωση\n' >"$WORK/elsewhere/beside.txt"
for start in ../../krono ../krono; do
  (cd "$WORK/elsewhere/inner" && run faketime -f "@$MOMENT" "$start")
  expect_status 0
  expect_notes "$NOTE_LINE"$'\n'
done
run "$WORK/elsewhere/krono" setup '$beside.txt'
expect_status 0
[ -L "$WORK/elsewhere/krono" ] || fail "SETUP through a link replaced the link"
[ "$(stored_path "$KRONO")" = '$beside.txt' ] || fail "SETUP through a link stored $(stored_path "$KRONO") in the program"
run faketime -f "@$MOMENT" "$WORK/elsewhere/krono"
expect_notes "$NOTE_LINE"$'\n'
rm -r "$WORK/elsewhere"

# --- A path over 127 bytes is refused and the program stays as it was; 127 bytes fit.
fresh_copy
long_path="/$(printf 'p%.0s' $(seq 1 127))"
run "$KRONO" setup "$long_path"
expect_status 1
expect_file "$WORK/err" "$FAILED"
cmp -s "$KRONO" "$PRISTINE" || fail "a refused path changed the program"
run "$KRONO" setup "${long_path:1}"
expect_status 0
[ "$(stored_path "$KRONO")" = "${long_path:1}" ] || fail "the 127-byte path was not stored whole"

# --- A program that its user cannot replace: the answer is failure, status 1, and the file
# is byte for byte what it was. Permission bits stop no one with privileges, so these runs
# are made as an unprivileged user; each first proves that the user really cannot write.
if [ "$(id -u)" = 0 ]; then
  as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
  chmod 711 "$WORK"
else
  as_user() { "$@"; }
fi
can_write() { as_user sh -c ': >"$1" && rm -f "$1"' sh "$1" 2>/dev/null; }

mkdir "$WORK/locked"
cp "$PRISTINE" "$WORK/locked/krono"
chmod 755 "$WORK/locked/krono"
[ "$(id -u)" = 0 ] || chmod 555 "$WORK/locked"
! can_write "$WORK/locked/probe" || fail "the locked directory can be written; the test would prove nothing"
run as_user "$WORK/locked/krono"
expect_status 0
run as_user "$WORK/locked/krono" setup /x
expect_status 1
expect_file "$WORK/err" "$FAILED"
cmp -s "$WORK/locked/krono" "$PRISTINE" || fail "the program in the locked directory changed"
[ "$(ls -A "$WORK/locked")" = krono ] || fail "something was left in the locked directory"
chmod 755 "$WORK/locked"

mkdir "$WORK/open"
cp "$PRISTINE" "$WORK/open/krono"
chmod 555 "$WORK/open/krono"
[ "$(id -u)" = 0 ] && chown 65534:65534 "$WORK/open"
can_write "$WORK/open/probe" || fail "the open directory cannot be written; the test would prove nothing"
! as_user test -w "$WORK/open/krono" || fail "the read-only program can be written"
run as_user "$WORK/open/krono" setup /x
expect_status 1
expect_file "$WORK/err" "$FAILED"
cmp -s "$WORK/open/krono" "$PRISTINE" || fail "the read-only program changed"
[ "$(ls -A "$WORK/open")" = krono ] || fail "something was left beside the read-only program"

# --- Ten setups at once leave a whole program that runs and holds one of the ten paths,
# one whose setup said it succeeded.
fresh_copy
for i in $(seq 1 10); do
  (
    set +e
    "$KRONO" setup "/ten/path-$i" >/dev/null 2>"$WORK/ten-$i.err" </dev/null
    echo $? >"$WORK/ten-$i.status"
  ) &
done
wait
run_at "$MOMENT"
expect_status 0
[ "$(wc -l <"$WORK/out")" = 1 ] || fail "the program does not run as before"
[ "$(marker_count "$KRONO")" = 1 ] || fail "the program holds the marker $(marker_count "$KRONO") times"
[ "$(size_of "$KRONO")" = "$(size_of "$PRISTINE")" ] || fail "the program's size changed"
winner="$(stored_path "$KRONO")"
case "$winner" in
  /ten/path-[0-9] | /ten/path-10) ;;
  *) fail "the program holds $winner" ;;
esac
[ "$(cat "$WORK/ten-${winner#/ten/path-}.status")" = 0 ] || fail "the stored path's setup did not succeed"
for i in $(seq 1 10); do
  case "$(cat "$WORK/ten-$i.status")" in
    0) expect_file "$WORK/ten-$i.err" "$SUCCEEDED" ;;
    1) expect_file "$WORK/ten-$i.err" "$FAILED" ;;
    *) fail "setup $i ended with status $(cat "$WORK/ten-$i.status")" ;;
  esac
done
[ "$(ls -A "$WORK" | grep -c krono-setup)" = 0 ] || fail "a copy was left behind"

echo "setup: all passed"
