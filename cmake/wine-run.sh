#!/usr/bin/env bash
# Runs a Windows program of the build under Wine, as the tests' emulator. Now and then Wine fails
# to start a program at all: it ends at once with a non-zero status and not a byte of output,
# before any of the program's own code ran. Such a start, and only that, is tried again, and said
# on standard error; a program that ran, whatever it then did, ends the run with its own status
# and output.
#
# Under heavy load Wine now and then leaves a test program unended after its last test: it has
# printed GoogleTest's summary of the run and stays in its exit, holding the run until the test's
# timeout. A program that has printed that summary and has not ended 30 seconds later is ended
# here, with the status the summary gives (a failed test fails it), and that is said on standard
# error. A program that has not printed the summary is never ended here.
set -uo pipefail
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
summarised_and_unended() {
  local since=
  while kill -0 "$1" 2>/dev/null; do
    if [ -z "$since" ] && grep -q '^\[  PASSED  \] ' "$out"; then
      since=$SECONDS
    fi
    if [ -n "$since" ] && [ $((SECONDS - since)) -ge 30 ]; then
      kill -9 "$1" 2>/dev/null
      return 0
    fi
    sleep 0.2
  done
  return 1
}
for try in 1 2 3; do
  "$TOVRIN_WINE" "$@" >"$out" 2>"$err" &
  program=$!
  if summarised_and_unended "$program"; then
    wait "$program" 2>/dev/null
    cat "$out"
    cat "$err" >&2
    echo "wine-run: $1 printed its tests' summary but did not end within 30 s of it; ended it" >&2
    ! grep -q '^\[  FAILED  \] ' "$out"
    exit $?
  fi
  wait "$program"
  status=$?
  if [ "$status" -eq 0 ] || [ -s "$out" ] || [ -s "$err" ] || [ "$try" -eq 3 ]; then
    cat "$out"
    cat "$err" >&2
    exit "$status"
  fi
  echo "wine-run: $1 did not start (status $status, no output); starting it again" >&2
done
