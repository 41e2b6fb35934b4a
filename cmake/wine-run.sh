#!/usr/bin/env bash
# Runs a Windows program of the build under Wine, as the tests' emulator. Now and then Wine fails
# to start a program at all: it ends at once with a non-zero status and not a byte of output,
# before any of the program's own code ran. Such a start, and only that, is tried again, and said
# on standard error; a program that ran, whatever it then did, ends the run with its own status
# and output.
set -uo pipefail
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for try in 1 2 3; do
  "$TOVRIN_WINE" "$@" >"$out" 2>"$err"
  status=$?
  if [ "$status" -eq 0 ] || [ -s "$out" ] || [ -s "$err" ] || [ "$try" -eq 3 ]; then
    cat "$out"
    cat "$err" >&2
    exit "$status"
  fi
  echo "wine-run: $1 did not start (status $status, no output); starting it again" >&2
done
