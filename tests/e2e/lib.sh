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
