#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built program's own streams, statuses and encodings on a plain run.
source "$(dirname "$0")/lib.sh" "$1"

line_at_six_seventeen="Κυριακή, 12 Μαϊου, 2024          "
expected="$line_at_six_seventeen 6:17 μ.μ.  133-233 [19]        0     0. 0. 0"

# Standard output holds exactly the one result line; the console stays quiet.
run_at "2024-05-12 18:17:00"
expect_status 0
expect_file "$WORK/out" "$expected"$'\n'
expect_file "$WORK/err" ""

# Without TZ the system's zone gives the local time, as with TZ naming the same zone, over a
# year of moments (both sides of summer time, and past the zone file's last change): in the
# machine's own zone, and where a private mount can put Athens in its place, there too.
cat >"$WORK/zones.sh" <<'END'
for moment in "2024-01-15 00:30:00" "2024-03-31 00:59:00" "2024-03-31 01:00:00" "2024-07-01 23:59:00" \
  "2024-10-27 00:59:00" "2024-10-27 01:00:00" "2024-12-31 22:30:00" "2039-06-01 12:00:00"; do
  named="$(env TZ=:/etc/localtime faketime -f "@$moment" "$1" </dev/null)"
  unnamed="$(env -u TZ faketime -f "@$moment" "$1" </dev/null)"
  [ "$unnamed" = "$named" ] || { echo "at $moment without TZ: $unnamed, with the zone named: $named"; exit 1; }
done
END
bash "$WORK/zones.sh" "$KRONO" || fail "the machine's zone without TZ"
athens=/usr/share/zoneinfo/Europe/Athens
if [ -f "$athens" ] && unshare -m true 2>/dev/null; then
  unshare -m bash -c "mount --bind $athens /etc/localtime && bash '$WORK/zones.sh' '$KRONO'" ||
    fail "Athens without TZ"
fi

# A code page 737 locale gets the same line as code page 737 bytes.
mkdir -p "$WORK/locale"
localedef -f CP737 -i el_GR "$WORK/locale/el_GR.CP737" 2>/dev/null || [ -d "$WORK/locale/el_GR.CP737" ] ||
  fail "could not make a code page 737 locale"
set +e
LOCPATH="$WORK/locale" LC_ALL=el_GR.CP737 faketime -f "@2024-05-12 18:17:00" "$KRONO" >"$WORK/out737" 2>"$WORK/err"
STATUS=$?
set -e
expect_status 0
printf '%s\n' "$expected" | iconv -f UTF-8 -t CP737 >"$WORK/expected737"
cmp "$WORK/expected737" "$WORK/out737" || fail "the code page 737 line differs"

# A full disk on standard output: the run-time failure report on standard error, status 101.
set +e
faketime -f "@2024-05-12 18:17:00" "$KRONO" >/dev/full 2>"$WORK/err"
STATUS=$?
set -e
expect_status 101
expect_file "$WORK/err" "Runtime error 101 at standard output."$'\n'

# A closed standard output: the system's error number (EBADF, 9). Not under faketime, which
# itself takes the free descriptor before the program starts.
set +e
"$KRONO" >&- 2>"$WORK/err"
STATUS=$?
set -e
expect_status 9
expect_file "$WORK/err" "Runtime error 009 at standard output."$'\n'

# A reader that goes away early ends the run quietly, as with any command-line tool (not
# under faketime, whose wrapper reports the signal itself).
set +e
"$KRONO" $(seq 1 20000) 2>"$WORK/err" | head -n 1 >"$WORK/out"
set -e
[ "$(wc -l <"$WORK/out")" = 1 ] || fail "head did not get its line"
expect_file "$WORK/err" ""

echo "spine: all passed"
