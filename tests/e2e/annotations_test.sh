#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The notes file beside the program: encodings, line ends, a missing file, the screen width.
source "$(dirname "$0")/lib.sh" "$1"

easter=" ◄ [0. 0. 7] ΠΑΣΧΑ Ορθόδοξων Χριστιανών"

# Standard output with every result line shown as "=", leaving the notes in their places.
notes_of() {
  sed -e '/^ [►▼◄] /!s/.*/=/' "$1"
}

notes=$'; Σημειώσεις της οικογένειας\n12.5.1960\tΓενέθλια της Ελένης\n5.5\tΚυριακή του Πάσχα\n25.3.1821 Επανάσταση\n'
expected_notes="=
 ◄ [64. 0. 0] Γενέθλια της Ελένης
=
$easter
 ◄ [0. 0. 7] Κυριακή του Πάσχα
=
 ◄ [203. 1.18] Επανάσταση
"

# A UTF-8 file: Greek comments come out as UTF-8, each after its own line.
printf '%s' "$notes" >"$WORK/KRONO.DAT"
run_at "2024-05-12 18:17:00" 0 5.5.2024 25.3
expect_status 0
expect_file "$WORK/err" ""
notes_of "$WORK/out" >"$WORK/notes-utf8"
expect_file "$WORK/notes-utf8" "$expected_notes"
cp "$WORK/out" "$WORK/out-utf8"

# The same notes in code page 737 with CR LF line ends, and in UTF-8 with a byte-order mark
# and lone CRs, give the same output byte for byte.
printf '%s' "$notes" | iconv -f UTF-8 -t CP737 | sed -e 's/$/\r/' >"$WORK/KRONO.DAT"
run_at "2024-05-12 18:17:00" 0 5.5.2024 25.3
expect_status 0
cmp "$WORK/out-utf8" "$WORK/out" || fail "a code page 737 file gives other output"

{ printf '\xEF\xBB\xBF'; printf '%s' "$notes" | tr '\n' '\r'; } >"$WORK/KRONO.DAT"
run_at "2024-05-12 18:17:00" 0 5.5.2024 25.3
expect_status 0
cmp "$WORK/out-utf8" "$WORK/out" || fail "a file with a byte-order mark and CR line ends gives other output"

# The comment is cut by characters, not bytes, to leave the last column free: 30 columns
# leave 16 characters after " ◄ [0. 0. 7] ".
COLUMNS=30 run_at "2024-05-12 18:17:00" 5.5.2024
expect_status 0
notes_of "$WORK/out" >"$WORK/notes-narrow"
expect_file "$WORK/notes-narrow" "=
 ◄ [0. 0. 7] ΠΑΣΧΑ Ορθόδοξων 
 ◄ [0. 0. 7] Κυριακή του Πάσχ
"

# No file: the Easter note after the first line only, since a failed open ends the lookups.
# A directory in its place counts the same, without a message.
rm "$WORK/KRONO.DAT"
for kind in missing directory; do
  [ "$kind" = directory ] && mkdir "$WORK/KRONO.DAT"
  run_at "2024-05-12 18:17:00" 5.5.2024 5.5.2024
  expect_status 0
  expect_file "$WORK/err" ""
  notes_of "$WORK/out" >"$WORK/notes-$kind"
  expect_file "$WORK/notes-$kind" "=
$easter
=
"
done

# A program in a directory whose path is longer than most finds its notes file all the same.
deep="$WORK/$(printf 'κατάλογος-%02d/' $(seq 1 20))"
mkdir -p "$deep"
cp "$KRONO_BUILT" "$deep/krono"
printf '%s' "$notes" >"$deep/KRONO.DAT"
set +e
faketime -f "@2024-05-12 18:17:00" "$deep/krono" 25.3 >"$WORK/out" 2>"$WORK/err" </dev/null
STATUS=$?
set -e
expect_status 0
notes_of "$WORK/out" >"$WORK/notes-deep"
expect_file "$WORK/notes-deep" "=
 ◄ [203. 1.18] Επανάσταση
"
