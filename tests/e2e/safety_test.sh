#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program started in every way it can be, and notes files placed by someone else: SETUP
# writes the program's own file and nothing else, ends cleanly whatever stops it, and a notes
# file can neither hang a run nor drive the terminal nor cost the lines already made. Each
# row first makes sure that the trouble it is about really happens.
source "$(dirname "$0")/lib.sh" "$1"

MOMENT="2024-05-12 18:17:00"  # a plain Sunday, no Easter
SUCCEEDED="Η αλλαγή έγινε επιτυχώς"$'\n'
FAILED="Η αλλαγή απέτυχε"$'\n'
TODAY="Κυριακή, 12 Μαϊου, 2024           6:17 μ.μ.  133-233 [19]        0     0. 0. 0"
PRISTINE="$WORK/pristine"
cp "$KRONO" "$PRISTINE"
chmod 711 "$WORK"  # the unprivileged users of some rows pass through to their directories

# run_from DIR COMMAND...: run with DIR as the current directory.
run_from() {
  local back="$PWD"
  cd "$1"
  shift
  run "$@"
  cd "$back"
}
# A program of its own in a fresh directory; its path in $PROGRAM.
fresh_program() {
  local dir="$WORK/$1"
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$PRISTINE" "$dir/krono"
  PROGRAM="$dir/krono"
}
expect_unchanged() { cmp -s "$1" "$PRISTINE" || fail "$2: the program changed"; }
expect_failed_setup() {
  expect_status 1
  expect_file "$WORK/err" "$FAILED"
  expect_unchanged "$PROGRAM" "$1"
  [ "$(copies_beside "$PROGRAM")" = 0 ] || fail "$1: a copy was left beside the program"
}
note_lines() { grep -c '^ [►▼◄] ' "$WORK/out" || true; }
is_sanitized_build() { readelf -d "$KRONO_BUILT" 2>/dev/null | grep -q 'libasan'; }
# A delay of `seconds` in every fsync of the traced program: SETUP's copy then stays on disk,
# unfinished, long enough for a row to act.
slow_fsync() {
  local seconds="$1"
  shift
  # The leak checker of a sanitized build cannot work under a tracer.
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
    strace -f -qq -o /dev/null -e trace=fsync -e "inject=fsync:delay_enter=$((seconds * 1000000))" "$@"
}
# Waits until a copy lies beside the program (SETUP is inside its copy); fails after 10 s.
await_copy() {
  local tries=0
  while [ "$(copies_beside "$PROGRAM")" = 0 ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 200 ] || fail "$1: no copy ever appeared beside the program"
    sleep 0.05
  done
}

row_loader() {
  # The program loader named as the program, and a copy of it: the program is what they
  # load, so SETUP rewrites the program and neither loader.
  local loader
  loader="$(readelf -l "$PRISTINE" | sed -n 's/.*Requesting program interpreter: \(.*\)]/\1/p')"
  [ -n "$loader" ] || fail "loader: the program names no loader"
  fresh_program loader
  cp "$loader" "$WORK/loader/ld"
  cp "$loader" "$WORK/loader/ld.before"
  # The system's own loader is started by a user who may write the program but never the
  # loader, so that a program that took the loader for its own file could not damage it.
  local as_owner=()
  if [ "$(id -u)" = 0 ]; then
    chown -R 65534:65534 "$WORK/loader"
    as_owner=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  for start in "$loader" "$WORK/loader/ld"; do
    run "${as_owner[@]}" "$start" "$PROGRAM" setup "/through/$(basename "$start")"
    expect_status 0
    expect_file "$WORK/err" "$SUCCEEDED"
    [ "$(stored_path "$PROGRAM")" = "/through/$(basename "$start")" ] || fail "loader: stored $(stored_path "$PROGRAM")"
  done
  cmp -s "$WORK/loader/ld" "$WORK/loader/ld.before" || fail "loader: the copy of the loader changed"
  cmp -s "$loader" "$WORK/loader/ld.before" || fail "loader: the system's loader changed"
  # "$" is the program's directory, not the loader's or the current one.
  run "$PROGRAM" setup '$KRONO.DAT'
  printf 'x beside the program\n' >"$WORK/loader/KRONO.DAT"
  run_from / faketime -f "@$MOMENT" "$WORK/loader/ld" "$PROGRAM"
  expect_file "$WORK/out" "$TODAY"$'\n'" ▼ [0. 0. 0] beside the program"$'\n'
}

row_interpreter() {
  # A script whose first line names the program: the system starts the program with the
  # script's name as an argument. SETUP then stores that name in the program, and the script
  # stays as it was; a "$" path is the program's directory, not the script's.
  fresh_program interpreter
  mkdir "$WORK/interpreter/scripts"
  printf '#!%s setup\n' "$PROGRAM" >"$WORK/interpreter/scripts/store"
  printf '#!%s 0\n' "$PROGRAM" >"$WORK/interpreter/scripts/show"
  chmod 755 "$WORK/interpreter/scripts/store" "$WORK/interpreter/scripts/show"
  cp "$WORK/interpreter/scripts/store" "$WORK/interpreter/store.before"
  run "$WORK/interpreter/scripts/store"
  expect_status 0
  expect_file "$WORK/err" "$SUCCEEDED"
  cmp -s "$WORK/interpreter/scripts/store" "$WORK/interpreter/store.before" || fail "interpreter: the script changed"
  [ "$(stored_path "$PROGRAM")" = "$WORK/interpreter/scripts/store" ] || fail "interpreter: stored $(stored_path "$PROGRAM")"
  run "$PROGRAM" setup '$KRONO.DAT'
  printf 'x beside the program\n' >"$WORK/interpreter/KRONO.DAT"
  printf 'x beside the script\n' >"$WORK/interpreter/scripts/KRONO.DAT"
  # The script's name follows the "0" of its first line, and is no date: the line of the "0"
  # comes first, then the report.
  run faketime -f "@$MOMENT" "$WORK/interpreter/scripts/show"
  expect_status 2
  expect_file "$WORK/out" "$TODAY"$'\n'" ▼ [0. 0. 0] beside the program"$'\n'
}

row_link() {
  # Through a link elsewhere: the program is rewritten, the link stays a link, and "$" is
  # the program's directory.
  fresh_program link
  mkdir "$WORK/link/elsewhere"
  ln -s "$PROGRAM" "$WORK/link/elsewhere/krono"
  printf 'x beside the link\n' >"$WORK/link/elsewhere/KRONO.DAT"
  printf 'x beside the program\n' >"$WORK/link/KRONO.DAT"
  run faketime -f "@$MOMENT" "$WORK/link/elsewhere/krono"
  expect_file "$WORK/out" "$TODAY"$'\n'" ▼ [0. 0. 0] beside the program"$'\n'
  run "$WORK/link/elsewhere/krono" setup /through/the/link
  expect_status 0
  [ -L "$WORK/link/elsewhere/krono" ] || fail "link: the link is no longer a link"
  [ "$(stored_path "$PROGRAM")" = /through/the/link ] || fail "link: stored $(stored_path "$PROGRAM")"
}

row_unknown_directory() {
  # Where the program's own file cannot be known, a "$" path reads nothing (not the current
  # directory's file, which anyone may have put there) and SETUP refuses. First: a real
  # path longer than the system's limit, reached through two links.
  local deep="$WORK/deep" part i
  part="$(printf 'd%.0s' $(seq 1 200))"
  mkdir "$deep"
  (
    cd "$deep"
    for i in $(seq 1 21); do mkdir "$part$i" && cd "$part$i"; done
  )
  local first="$deep" rest="$deep/half"
  for i in $(seq 1 10); do first+="/$part$i"; done
  for i in $(seq 11 21); do rest+="/$part$i"; done
  ln -s "$first" "$deep/half"
  ln -s "$rest" "$deep/all"
  cp "$PRISTINE" "$deep/all/krono"
  PROGRAM="$deep/all/krono"
  local real_length=$((${#deep} + 21 * 201 + 6))
  [ "$real_length" -gt 4096 ] || fail "unknown directory: the real path is only $real_length bytes long"
  [ -x "$PROGRAM" ] || fail "unknown directory: the deep program is not there"
  mkdir "$WORK/current"
  printf 'x planted in the current directory\n' >"$WORK/current/KRONO.DAT"
  run_from "$WORK/current" faketime -f "@$MOMENT" "$PROGRAM"
  expect_status 0
  expect_file "$WORK/out" "$TODAY"$'\n'
  run "$PROGRAM" setup /x
  expect_status 1
  # The sanitizers' runtime cannot read the long name either, and says so.
  sed -i '/^==[0-9]*==WARNING: reading executable name failed/d' "$WORK/err"
  expect_file "$WORK/err" "$FAILED"
  cmp -s "$PROGRAM" "$PRISTINE" || fail "unknown directory: the deep program changed"
  rm -rf "$deep"

  # Then no /proc at all, as in a bare chroot; mounting needs privileges.
  if [ "$(id -u)" != 0 ]; then
    echo "safety: without privileges /proc cannot be hidden; that half of the row was left out" >&2
    return
  fi
  if is_sanitized_build; then
    echo "safety: the sanitizers' runtime needs /proc itself; that half of the row was left out" >&2
    return
  fi
  if ! unshare -m --propagation private sh -c 'mount -t tmpfs none /proc' 2>/dev/null; then
    echo "safety: /proc cannot be hidden here; that half of the row was left out" >&2
    return
  fi
  fresh_program noproc
  run_from "$WORK/current" unshare -m --propagation private sh -c '
    mount -t tmpfs none /proc || exit 99
    [ ! -e /proc/self/exe ] || exit 98
    exec faketime -f "@$1" "$2"' sh "$MOMENT" "$PROGRAM"
  expect_status 0
  expect_file "$WORK/out" "$TODAY"$'\n'
  run unshare -m --propagation private sh -c 'mount -t tmpfs none /proc && exec "$1" setup /x' sh "$PROGRAM"
  expect_failed_setup "no /proc"
}

row_replaced_during_setup() {
  # A newer program put in place while SETUP copies the old one: SETUP fails and the newer
  # program stays.
  fresh_program replaced
  printf 'a newer program\n' >"$WORK/replaced/newer"
  slow_fsync 2 "$PROGRAM" setup /stale >"$WORK/out" 2>"$WORK/err" </dev/null &
  local pid=$!
  await_copy "replaced"
  cp "$WORK/replaced/newer" "$WORK/replaced/newer.tmp"
  mv "$WORK/replaced/newer.tmp" "$PROGRAM"
  set +e
  wait "$pid"
  STATUS=$?
  set -e
  expect_status 1
  expect_file "$WORK/err" "$FAILED"
  cmp -s "$PROGRAM" "$WORK/replaced/newer" || fail "replaced: SETUP put the older copy over the newer program"
  [ "$(copies_beside "$PROGRAM")" = 0 ] || fail "replaced: a copy was left behind"
}

row_group_directory() {
  # A directory shared by a group, directory and program 0775: each member's SETUP keeps the
  # program's group, so the next member can still rewrite it. Someone outside the group who
  # could keep neither owner nor group is refused.
  if [ "$(id -u)" != 0 ]; then
    echo "safety: the group row needs users of its own; it was left out" >&2
    return
  fi
  local group=4242 first=4001 second=4002 outsider=4003
  fresh_program shared
  chown "0:$group" "$WORK/shared"
  chmod 0775 "$WORK/shared"
  chown "$first:$group" "$PROGRAM"
  chmod 0775 "$PROGRAM"
  run setpriv --reuid="$second" --regid="$second" --groups="$group" "$PROGRAM" setup /by/the/second
  expect_status 0
  [ "$(stat -c %u:%g "$PROGRAM")" = "$second:$group" ] || fail "group: after the second member the program is $(stat -c %u:%g "$PROGRAM")"
  [ "$(stat -c %a "$PROGRAM")" = 775 ] || fail "group: the program's bits are $(stat -c %a "$PROGRAM")"
  run setpriv --reuid="$first" --regid="$first" --groups="$group" "$PROGRAM" setup /by/the/first
  expect_status 0
  [ "$(stored_path "$PROGRAM")" = /by/the/first ] || fail "group: the first member's SETUP stored $(stored_path "$PROGRAM")"
  [ "$(stat -c %g "$PROGRAM")" = "$group" ] || fail "group: the group was lost"

  # Anyone may write program and directory, but the outsider can keep neither.
  fresh_program outsider
  chmod 0777 "$WORK/outsider" "$PROGRAM"
  chown "$first:$group" "$PROGRAM"
  cp "$PROGRAM" "$WORK/outsider.before"
  run setpriv --reuid="$outsider" --regid="$outsider" --clear-groups "$PROGRAM" setup /x
  expect_status 1
  expect_file "$WORK/err" "$FAILED"
  cmp -s "$PROGRAM" "$WORK/outsider.before" || fail "group: the outsider changed the program"
  [ "$(stat -c %u:%g "$PROGRAM")" = "$first:$group" ] || fail "group: the outsider took the program"
  [ "$(copies_beside "$PROGRAM")" = 0 ] || fail "group: the outsider left a copy"
}

row_file_size_limit() {
  fresh_program size-limit
  local limit_blocks=100
  [ "$(stat -c %s "$PROGRAM")" -gt $((limit_blocks * 1024)) ] || fail "file size limit: the program fits the limit"
  run bash -c 'ulimit -f "$1"; exec "$2" setup /x' bash "$limit_blocks" "$PROGRAM"
  expect_failed_setup "file size limit"
}

row_memory_limit() {
  # The sanitizers' own memory map does not fit any small limit: their build cannot start.
  if is_sanitized_build; then
    echo "safety: a sanitized build cannot run under a memory limit; the row was left out" >&2
    return
  fi
  fresh_program memory-limit
  run bash -c 'ulimit -v 2700; exec "$1" setup /x' bash "$PROGRAM"
  expect_failed_setup "memory limit"
  # The same SETUP with memory to spare succeeds: it was the limit that stopped it.
  run "$PROGRAM" setup /x
  expect_status 0
}

row_signals_during_setup() {
  # A request to end the program while it copies: it ends with the signal's status, and the
  # copy is gone.
  local signal status
  for signal in TERM HUP; do
    fresh_program "signal-$signal"
    slow_fsync 2 "$PROGRAM" setup /x >"$WORK/out" 2>"$WORK/err" </dev/null &
    local tracer=$!
    await_copy "SIG$signal"
    pkill -"$signal" -f "^$PROGRAM setup /x\$" || fail "SIG$signal: no program to signal"
    set +e
    wait "$tracer"
    status=$?
    set -e
    [ "$status" = $((128 + $(kill -l "$signal"))) ] || fail "SIG$signal: SETUP ended with $status"
    expect_unchanged "$PROGRAM" "SIG$signal"
    [ "$(copies_beside "$PROGRAM")" = 0 ] || fail "SIG$signal: the copy was left behind"
  done
}

row_path_with_blanks() {
  # The path is one whole argument, blanks included; a second argument after it is refused.
  fresh_program blanks
  printf 'x from my notes\n' >"$WORK/blanks/My Notes.txt"
  run "$PROGRAM" setup "$WORK/blanks/My Notes.txt"
  expect_status 0
  [ "$(stored_path "$PROGRAM")" = "$WORK/blanks/My Notes.txt" ] || fail "blanks: stored $(stored_path "$PROGRAM")"
  run faketime -f "@$MOMENT" "$PROGRAM"
  expect_file "$WORK/out" "$TODAY"$'\n'" ▼ [0. 0. 0] from my notes"$'\n'
  cp "$PROGRAM" "$WORK/blanks.before"
  for arguments in "/a|/b" $'/a\x1b[31m'; do
    IFS='|' read -r -a words <<<"$arguments"
    run "$PROGRAM" setup "${words[@]}"
    expect_status 1
    expect_file "$WORK/err" "$FAILED"
    cmp -s "$PROGRAM" "$WORK/blanks.before" || fail "blanks: a refused SETUP changed the program"
  done
}

row_fifo() {
  # A FIFO as the notes file: nobody writes to it, yet the run ends at once with its line.
  fresh_program fifo
  mkfifo "$WORK/fifo/KRONO.DAT"
  run timeout 1 faketime -f "@$MOMENT" "$PROGRAM"
  [ "$STATUS" != 124 ] || fail "fifo: the run still waited after a second"
  expect_status 0
  expect_file "$WORK/out" "$TODAY"$'\n'
}

row_escape_sequences() {
  # The terminal gets characters, never commands, from a notes file, in both encodings.
  fresh_program escapes
  printf '12.5 \e[31mRED\e[0m\a\n12.5 C1:\xc2\x9b2J end\n12.5\tdel:\x7f\ttab\n' >"$WORK/escapes/KRONO.DAT"
  grep -q $'\e' "$WORK/escapes/KRONO.DAT" || fail "escapes: the notes hold no ESC"
  local expected="$TODAY"$'\n'" ▼ [0. 0. 0] ?[31mRED?[0m?"$'\n'" ▼ [0. 0. 0] C1:?2J end"$'\n'" ▼ [0. 0. 0] del:?"$'\t'"tab"$'\n'
  run faketime -f "@$MOMENT" "$PROGRAM"
  expect_file "$WORK/out" "$expected"
  # The same notes in code page 737 (no C1 there), written for a code page 737 terminal.
  mkdir -p "$WORK/locale"
  localedef -f CP737 -i el_GR "$WORK/locale/el_GR.CP737" 2>/dev/null || [ -d "$WORK/locale/el_GR.CP737" ] ||
    fail "escapes: no code page 737 locale could be made"
  printf '12.5 \e[31mΚΟΚΚΙΝΟ\a\n' | iconv -f UTF-8 -t CP737 >"$WORK/escapes/KRONO.DAT"
  run env LOCPATH="$WORK/locale" LC_ALL=el_GR.CP737 faketime -f "@$MOMENT" "$PROGRAM"
  ! grep -q $'[\e\a]' "$WORK/out" || fail "escapes: a control byte reached a code page 737 terminal"
  # The marker is code page 737's own sign, byte 1F; only the comment's controls are masked.
  expect_file <(tail -n 1 "$WORK/out") " "$'\x1f'" [0. 0. 0] ?[31m$(printf 'ΚΟΚΚΙΝΟ' | iconv -f UTF-8 -t CP737)?"$'\n'
}

row_read_failure() {
  # A notes file that fails to read after some lines were made: they come first, then the
  # report.
  fresh_program read-failure
  run "$PROGRAM" setup /proc/self/mem
  expect_status 0
  run faketime -f "@$MOMENT" "$PROGRAM" 1 2 3
  expect_status 5
  expect_file "$WORK/err" "Runtime error 005 at annotation file."$'\n'
  expect_file "$WORK/out" "Δευτέρα, 13 Μαϊου, 2024           6:17 μ.μ.  134-232 [20]        1     0. 0. 1"$'\n'
}

row_many_words() {
  # Every word counts, however many: the last of 40,000 is still reported.
  fresh_program words
  local -a words
  mapfile -t words < <(seq 1 39999)
  run faketime -f "@$MOMENT" "$PROGRAM" "${words[@]}" 32.5
  expect_status 2
  expect_file "$WORK/err" "ΠΡΟΒΛΗΜΑ: Ακυρη ημέρα"$'\n'
  [ "$(wc -l <"$WORK/out")" = 39999 ] || fail "many words: $(wc -l <"$WORK/out") lines before the report"
  run faketime -f "@$MOMENT" "$PROGRAM" "${words[@]}" 40000
  expect_status 0
  [ "$(wc -l <"$WORK/out")" = 40000 ] || fail "many words: $(wc -l <"$WORK/out") lines for 40,000 words"
}

while IFS='|' read -r row what; do
  row="${row// /}"
  [ -z "$row" ] || [ "${row:0:1}" = "#" ] && continue
  "row_$row"
done <<'ROWS'
# row                     | what the user sees
loader                    | SETUP through the program loader, or a copy of it, rewrites the program
interpreter               | a script that names the program stays as it was; "$" is the program's
link                      | through a link: the program rewritten, the link kept, "$" the program's
unknown_directory         | no own path (too long, no /proc): no notes from elsewhere, SETUP refused
replaced_during_setup     | a newer program put in place meanwhile stays; SETUP fails
group_directory           | members of a group can each rewrite the shared program; others cannot
file_size_limit           | ulimit -f: failure, status 1, nothing left
memory_limit              | ulimit -v: failure, status 1, nothing left
signals_during_setup      | SIGTERM or SIGHUP while copying: the signal's status, nothing left
path_with_blanks          | a path with blanks is stored whole; extra arguments are refused
fifo                      | a FIFO as notes: the run ends at once and writes its line
escape_sequences          | no ESC, BEL or C1 control from the notes reaches the terminal
read_failure              | the lines made before a read failure reach standard output first
many_words                | 40,000 words: every one is taken
ROWS

echo "safety: all passed"
