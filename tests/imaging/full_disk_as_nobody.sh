#!/usr/bin/env bash
# Runs the full-disk save as an unprivileged user on a small disk of its own: a folder that takes
# no new file, a file in it that the user may write, and too little room left for a larger one.
# Mounting the disk needs root; elsewhere the test cannot be set up and is skipped (exit 77).
# Usage: full_disk_as_nobody.sh TEST_BINARY
set -euo pipefail
binary=$1
[ "$(id -u)" -eq 0 ] || { echo "needs root to mount a small disk"; exit 77; }
work=$(mktemp -d)
chmod 755 "$work"
disk="$work/disk"
mkdir "$disk"
mount -t tmpfs -o size=1m,mode=755 tmpfs "$disk" || { rmdir "$disk" "$work"; echo "no small disk could be mounted"; exit 77; }
trap 'umount "$disk"; rm -rf "$work"' EXIT
mkdir "$disk/locked"
head -c 65536 /dev/urandom >"$disk/locked/skin.bmp"
chown 65534:65534 "$disk/locked/skin.bmp"
# What is left for the user: less than the larger save needs, more than the smaller one.
fallocate -l 800k "$disk/filler"
export TMPDIR=/tmp
# The user's state folder, where a save in place keeps the old file first.
mkdir "$work/state"
chown 65534:65534 "$work/state"
export XDG_STATE_HOME="$work/state"
output=$(TOVRIN_FULL_DISK_FOLDER="$disk/locked" setpriv --reuid=65534 --regid=65534 --clear-groups \
  "$binary" --gtest_filter='SafeFileFullDisk.*' 2>&1) || { echo "$output"; exit 1; }
echo "$output"
if grep -q 'SKIPPED' <<<"$output"; then echo "the full-disk test was skipped" >&2; exit 1; fi
