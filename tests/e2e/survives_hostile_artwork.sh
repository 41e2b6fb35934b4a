#!/usr/bin/env bash
# The real window and a drawing that crashes Qt's SVG reader (an <image> of itself): Import
# Artwork shows the error box, the editor lives on, and Ctrl+S writes its skin back unchanged.
# Usage: survives_hostile_artwork.sh EDITOR TOOL HELPER BUILD_DIR
set -euo pipefail
editor=$1 tool=$2 helper=$3 build=$4
work=$(mktemp -d)
failure_picture="$build/e2e-hostile-failure.png"

source "$(dirname "$0")/x_session.sh"
trap end_session EXIT

start_x "$work" 1024x768

"$helper" make-icon "$work/icon.bmp"
"$tool" compose "$work/skin.bmp" "$work/icon.bmp" "$work/icon.bmp" "$work/icon.bmp" 2>/dev/null
cp "$work/skin.bmp" "$work/skin-before.bmp"
printf '%s' "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='32' height='32'><image xlink:href='self.svg' width='32' height='32'/></svg>" >"$work/self.svg"

"$editor" "$work/skin.bmp" >"$work/editor.log" 2>&1 &
app=$!
main=$(wait_for_window '^skin\.bmp ')

# "New" is the first slot button; its menu's "Import Artwork..." has the mnemonic A.
open_from_menu "$main" '^Import Artwork' a mousemove --window "$main" 42 32 click 3 >/dev/null
answer_file_dialog '^Import Artwork' "$work/self.svg"
box=$(wait_for_window '^Tovrin Skin Builder v2.0$')
wait_until_still "$box"
import -window "$box" "$build/e2e-hostile-error.png" || echo "no screenshot of the error box taken" >&2
xdotool windowfocus --sync "$box"
xdotool key Return
wait_for_window_gone '^Tovrin Skin Builder v2.0$'
kill -0 "$app" || { echo "the editor did not survive the drawing" >&2; exit 1; }

press "$main" ctrl+s
stamp=$(file_stamp "$work/skin.bmp")
dialog=$(wait_for_window '^Save As')
wait_for_focus "$dialog"
xdotool key Return
wait_for_window_gone '^Save As'
wait_for_rewrite "$work/skin.bmp" "$stamp"
cmp "$work/skin.bmp" "$work/skin-before.bmp" || { echo "the skin changed" >&2; exit 1; }
kill -0 "$app"
echo "the editor showed the error, kept its skin and lives on; the box: $build/e2e-hostile-error.png"
