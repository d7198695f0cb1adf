#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The example notes file that is installed with the program: its movable feasts lie where the
# program's own Easter puts them, it reads as notes, and it is what its script makes.
source "$(dirname "$0")/lib.sh" "$1"

SOURCE="$(cd "$(dirname "$0")/../.." && pwd)"
EXAMPLE="$SOURCE/examples/greek-holidays.txt"
EASTER_NOTE="ΠΑΣΧΑ Ορθόδοξων Χριστιανών"

# --- Every movable feast lies its fixed number of days from its year's Easter, as the
# program marks Easter: "!DATE DAYS" gives one line, DAYS after the feast, and that line must
# carry the Easter mark. The notes file of these runs holds no date, so the mark is the only
# note that can appear.
declare -A days_to_easter=(
  ["Καθαρά Δευτέρα"]=48 ["Μεγάλη Παρασκευή"]=2 ["Δευτέρα του Πάσχα"]=-1 ["Αγίου Πνεύματος"]=-50
)
declare -A feasts_of_year=()
arguments=()
while IFS=$'\t' read -r date name; do
  [[ "$date" =~ ^[0-9]{1,2}\.[0-9]{1,2}\.([0-9]{4})$ ]] || continue
  year="${BASH_REMATCH[1]}"
  [ -n "${days_to_easter[$name]:-}" ] || fail "$date carries '$name', which is no movable feast"
  arguments+=("!$date" "${days_to_easter[$name]}")
  feasts_of_year[$year]+="$name;"
done <"$EXAMPLE"
[ "${#feasts_of_year[@]}" -ge 20 ] || fail "the example holds the movable feasts of ${#feasts_of_year[@]} years"
for year in "${!feasts_of_year[@]}"; do
  [ "${feasts_of_year[$year]}" = "Καθαρά Δευτέρα;Μεγάλη Παρασκευή;Δευτέρα του Πάσχα;Αγίου Πνεύματος;" ] ||
    fail "the feasts of $year are '${feasts_of_year[$year]}'"
done

printf '; χωρίς ημερομηνίες\n' >"$WORK/KRONO.DAT"
run_at "2024-05-12 18:17:00" "${arguments[@]}"
expect_status 0
lines=0
marks=0
previous=""
while IFS= read -r line; do
  if [[ "$line" == " "[►▼◄]" "* ]]; then
    [[ "$line" == *"] $EASTER_NOTE" ]] || fail "a note other than Easter: '$line'"
    [ -n "$previous" ] || fail "an Easter mark after another: '$line'"
    marks=$((marks + 1))
    previous=""
  else
    [ -z "$previous" ] || fail "'$previous' is no Easter"
    lines=$((lines + 1))
    previous="$line"
  fi
done <"$WORK/out"
[ -z "$previous" ] || fail "'$previous' is no Easter"
[ "$lines" -eq $((${#arguments[@]} / 2)) ] && [ "$marks" -eq "$lines" ] ||
  fail "$lines lines and $marks Easter marks for $((${#arguments[@]} / 2)) feasts"

# --- As the notes file beside the program: the fixed holidays in any year, the movable feasts
# of the year named, and Easter from the program. Without a year the day and month are
# enough, so 20 April shows the Easter Monday of 2020.
cp "$EXAMPLE" "$WORK/KRONO.DAT"
run_at "2024-05-12 18:17:00" 1.1.2025 3.3.2025 25.3.2025 18.4.2025 20.4.2025 21.4.2025 9.6.2025 \
  28.10.2025 26.12.2025 20.4 25.12
expect_status 0
expect_file "$WORK/err" ""
expect_file "$WORK/out" "Τετάρτη, 1 Ιανουαρίου, 2025       6:17 μ.μ.    1-364 [ 1]      234     0. 7.20
 ► [0. 7.20] Πρωτοχρονιά
 ► [0. 7.20] Αγίου Βασιλείου
Δευτέρα, 3 Μαρτίου, 2025          6:17 μ.μ.   62-303 [ 9]      295     0. 9.22
 ► [0. 9.22] Καθαρά Δευτέρα
Τρίτη, 25 Μαρτίου, 2025           6:17 μ.μ.   84-281 [12]      317     0.10.13
 ► [0.10.13] Εθνική εορτή / Ευαγγελισμός της Θεοτόκου
Παρασκευή, 18 Απριλίου, 2025      6:17 μ.μ.  108-257 [16]      341     0.11. 6
 ► [0.11. 6] Μεγάλη Παρασκευή
Κυριακή, 20 Απριλίου, 2025        6:17 μ.μ.  110-255 [16]      343     0.11. 8
 ► [0.11. 8] $EASTER_NOTE
Δευτέρα, 21 Απριλίου, 2025        6:17 μ.μ.  111-254 [16]      344     0.11. 9
 ► [0.11. 9] Δευτέρα του Πάσχα
Δευτέρα, 9 Ιουνίου, 2025          6:17 μ.μ.  160-205 [23]      393     1. 0.28
 ► [1. 0.28] Αγίου Πνεύματος
Τρίτη, 28 Οκτωβρίου, 2025         6:17 μ.μ.  301- 64 [43]      534     1. 5.16
 ► [1. 5.16] Επέτειος του «Όχι»
Παρασκευή, 26 Δεκεμβρίου, 2025    6:17 μ.μ.  360-  5 [52]      593     1. 7.14
 ► [1. 7.14] Σύναξη της Θεοτόκου
Σάββατο, 20 Απριλίου, 2024        6:17 μ.μ.  111-255 [16]      -22     0. 0.22
 ◄ [4. 0.22] Δευτέρα του Πάσχα
Τετάρτη, 25 Δεκεμβρίου, 2024      6:17 μ.μ.  360-  6 [52]      227     0. 7.13
 ► [0. 7.13] Χριστούγεννα
"

# --- The file is what its script makes from this program, so that neither was changed
# without the other.
"$SOURCE/scripts/make-example-notes" "$KRONO_BUILT" >"$WORK/made" 2>"$WORK/made-err" ||
  fail "scripts/make-example-notes failed: $(cat "$WORK/made-err")"
cmp -s "$WORK/made" "$EXAMPLE" || {
  diff "$WORK/made" "$EXAMPLE" >&2 || true
  fail "examples/greek-holidays.txt is not what scripts/make-example-notes makes"
}
