#!/usr/bin/env bash
# The two sequences that used to destroy a skin on disk, through the real window:
# 1. Load A and save it; load B; Ctrl+S and Return. The Save dialog must offer B's own file, so
#    that A stays as it was.
# 2. With A loaded, Load a picture that is no skin (16 × 32). The error box shows, and Ctrl+S and
#    Return must write A's 18 icons back, not an empty skin.
# Usage: never_lose_a_skin.sh EDITOR TOOL HELPER BUILD_DIR
set -euo pipefail
editor=$1 tool=$2 helper=$3 build=$4
work=$(mktemp -d)
failure_picture="$build/e2e-never-lose-failure.png"

source "$(dirname "$0")/x_session.sh"
trap end_session EXIT

start_x "$work" 1024x768

"$helper" make-icon "$work/icon.bmp"
"$helper" make-art "$work/art.png"
icons=()
for _ in $(seq 18); do icons+=("$work/icon.bmp"); done
"$tool" compose "$work/A.bmp" "${icons[@]}"
"$tool" compose "$work/B.bmp" "$work/art.png" 2>/dev/null
convert -size 16x32 xc:'#3050a0' "BMP3:$work/narrow.bmp"
cp "$work/A.bmp" "$work/A-before.bmp"
cp "$work/B.bmp" "$work/B-before.bmp"

# Saves with Ctrl+S, taking the name the dialog offers, and waits until FILE is written anew.
save_as_offered() {
  local stamp dialog
  stamp=$(file_stamp "$1")
  press "$main" ctrl+s
  dialog=$(wait_for_window '^Save As')
  wait_for_focus "$dialog"
  xdotool key Return
  wait_for_window_gone '^Save As'
  wait_for_rewrite "$1" "$stamp"
}

"$editor" "$work/A.bmp" >"$work/editor.log" 2>&1 &
app=$!
main=$(wait_for_window '^A\.bmp ')
save_as_offered "$work/A.bmp"
wait_for_window '^A\.bmp ' >/dev/null

press "$main" ctrl+o
answer_file_dialog '^Select a Skin' "$work/B.bmp"
wait_for_window '^B\.bmp ' >/dev/null
save_as_offered "$work/B.bmp"
cmp "$work/A.bmp" "$work/A-before.bmp" || { echo "saving B wrote over A" >&2; exit 1; }
"$tool" info "$work/B.bmp" | grep -q ' 32 x 32,' || { echo "B.bmp is not B's skin any more" >&2; exit 1; }

press "$main" ctrl+o
answer_file_dialog '^Select a Skin' "$work/A.bmp"
wait_for_window '^A\.bmp ' >/dev/null
press "$main" ctrl+o
answer_file_dialog '^Select a Skin' "$work/narrow.bmp"
box=$(wait_for_window '^Tovrin Skin Builder v2.0$')
xdotool windowfocus --sync "$box"
xdotool key Return
wait_for_window_gone '^Tovrin Skin Builder v2.0$'
xdotool search --onlyvisible --name '^A\.bmp ' >/dev/null || { echo "the failed load changed the title" >&2; exit 1; }
save_as_offered "$work/A.bmp"
cmp "$work/A.bmp" "$work/A-before.bmp" || { echo "the failed load emptied the skin that was saved" >&2; exit 1; }
kill -0 "$app"
echo "both sequences left A.bmp and B.bmp as they were"
