#!/usr/bin/env bash
# Runs the permission tests as an unprivileged user: as root, whom no mode stops, they would only
# skip. Usage: permissions_as_nobody.sh TEST_BINARY
set -euo pipefail
binary=$1
filter='SafeFilePermissions.*'
if [ "$(id -u)" -ne 0 ]; then
  exec "$binary" --gtest_filter="$filter"
fi
# The binary must be reachable by that user; it makes its folders under the system's temporary one.
export TMPDIR=/tmp
# The user's state folder, where a save in place keeps the old file first.
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
chown 65534:65534 "$state"
export XDG_STATE_HOME="$state"
output=$(setpriv --reuid=65534 --regid=65534 --clear-groups "$binary" --gtest_filter="$filter" 2>&1) || {
  echo "$output"; exit 1; }
echo "$output"
# Skipped tests would hide the very cases this run is for.
if grep -q 'SKIPPED' <<<"$output"; then echo "the permission tests were skipped" >&2; exit 1; fi
