#!/usr/bin/env bash
# A reader that never answers outlives no program that started it: tovrin-skin.exe, killed outright
# while it waits for the reader, takes the reader with it, as its job object ends every child when
# the job's last handle closes. Notepad stands in for the reader (it waits for ever, in a window).
# Usage: orphan_reader.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/shipped_folder.sh"
ship_and_make_prefix "$1" orphan
trap end_prefix EXIT

echo "<svg xmlns='http://www.w3.org/2000/svg'/>" >"$work/art.svg"
TOVRIN_ARTWORK_READER='C:\windows\system32\notepad.exe' \
  wine "$shipped/tovrin-skin.exe" flatten "Z:$work/art.svg" "Z:$work/flat.bmp" >/dev/null 2>&1 &
for _ in $(seq 300); do
  pgrep -f 'system32.notepad\.exe' >/dev/null && break
  sleep 0.1
done
pgrep -f 'system32.notepad\.exe' >/dev/null || { echo "the stand-in reader did not start"; exit 1; }
pkill -9 -f 'tovrin-skin\.exe flatten' || true
for _ in $(seq 100); do
  pgrep -f 'system32.notepad\.exe' >/dev/null || { echo "the reader ended with the program that started it"; exit 0; }
  sleep 0.1
done
echo "the reader outlived the program that started it"
exit 1
