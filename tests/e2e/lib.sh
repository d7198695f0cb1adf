# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the end-to-end scripts: each gets the built program's path as $1, works on its
# own copy in a fresh temporary directory, and fails with a message on the first mismatch.
set -euo pipefail

KRONO_BUILT="$(readlink -f "$1")"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cp "$KRONO_BUILT" "$WORK/krono"
KRONO="$WORK/krono"
export TZ=UTC LC_ALL=C.UTF-8
unset COLUMNS

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# run_at MOMENT ARGS...: runs the copy at a fixed local moment ("2024-05-12 18:17:00");
# leaves standard output in $WORK/out, standard error in $WORK/err, the status in $STATUS.
run_at() {
  local moment="$1"
  shift
  set +e
  faketime -f "@$moment" "$KRONO" "$@" >"$WORK/out" 2>"$WORK/err" </dev/null
  STATUS=$?
  set -e
}

# expect_file FILE EXPECTED-TEXT: the file's bytes are exactly the text.
expect_file() {
  local file="$1" expected="$2"
  if ! diff <(printf '%s' "$expected") "$file" >"$WORK/diff"; then
    cat "$WORK/diff" >&2
    fail "$file differs from what was expected"
  fi
}

expect_status() {
  [ "$STATUS" = "$1" ] || fail "exit status $STATUS, expected $1 (stderr: $(cat "$WORK/err"))"
}

# run COMMAND...: like run_at, for any command and without a fixed moment.
run() {
  set +e
  "$@" >"$WORK/out" 2>"$WORK/err" </dev/null
  STATUS=$?
  set -e
}

# The path stored in the first settings block of a program file, read from its bytes.
stored_path() {
  python3 -c '
import sys
marker = bytes.fromhex("eb1f83cee4ebb307fe0489ca") * 2
data = open(sys.argv[1], "rb").read()
at = data.find(marker)
if at < 1 or data[at - 1] != 24:
    sys.exit("no stored block")
length = data[at + 24]
sys.stdout.buffer.write(data[at + 25:at + 25 + length])' "$1"
}

# How many unfinished SETUP copies lie beside a program file.
copies_beside() { find "$(dirname "$1")" -maxdepth 1 -name '.krono-setup-*' | wc -l; }
