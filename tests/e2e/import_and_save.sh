#!/usr/bin/env bash
# Drives the real editor in a real X window from outside, as a user would: import an icon into
# "New" through the file dialog, PNG artwork into "Open" through its context menu, save the skin,
# then check the written file's pixels. Then by the keyboard alone: load that skin, clear it, undo
# the clear and save it again, which must give the same pixels; and a skin named on the command
# line by a relative name is saved over itself.
# Usage: import_and_save.sh EDITOR HELPER BUILD_DIR
set -euo pipefail
editor=$1 helper=$2 build=$3
work=$(mktemp -d)
screenshot="$build/e2e-window.png"
failure_picture="$build/e2e-import-failure.png"

source "$(dirname "$0")/x_session.sh"
trap end_session EXIT

start_x "$work" 1024x768

"$helper" make-icon "$work/icon.bmp"
"$helper" make-art "$work/art.png"
"$editor" >"$work/editor.log" 2>&1 &
app=$!
main=$(wait_for_window '^Tovrin Skin Builder v2.0$')

# "New" is the first slot button; "Save" the third push button of the group box.
before=$(window_hash "$main")
xdotool mousemove --window "$main" 42 32 click 1
answer_file_dialog '^Select an Image' "$work/icon.bmp"
wait_for_redraw "$main" "$before"
# "Open" is the second slot; its menu's "Import Artwork..." has the mnemonic A.
open_from_menu "$main" '^Import Artwork' a mousemove --window "$main" 122 32 click 3 >/dev/null
before=$(window_hash "$main")
answer_file_dialog '^Import Artwork' "$work/art.png"
wait_for_redraw "$main" "$before"
press "$main" ctrl+s
answer_file_dialog '^Save As' "$work/skin"
wait_for_file "$work/skin.bmp"
"$helper" check-skin "$work/skin.bmp"

# Cleared first: the title named skin.bmp before the Load too, so only its mark going shows that
# the Load has ended and the next key reaches the loaded skin.
press "$main" alt+c
wait_for_window '^skin\.bmp\* ' >/dev/null
press "$main" ctrl+o
answer_file_dialog '^Select a Skin' "$work/skin.bmp"
wait_for_window '^skin\.bmp ' >/dev/null
press "$main" alt+c
# The title's modified mark shows that Alt+C cleared the loaded skin, and its going shows the undo.
wait_for_window '^skin\.bmp\* ' >/dev/null
press "$main" ctrl+z
wait_for_window '^skin\.bmp ' >/dev/null
press "$main" ctrl+s
answer_file_dialog '^Save As' "$work/again"
wait_for_file "$work/again.bmp"
"$helper" check-skin "$work/again.bmp"

wait_until_still "$main"
import -window "$main" "$screenshot" || echo "no screenshot taken" >&2

# The key-colour doctor's window on the current slot.
press "$main" ctrl+k
inspector=$(wait_for_window '^Inspect Slot$')
wait_until_still "$inspector"
import -window "$inspector" "$build/e2e-doctor-window.png" || echo "no screenshot of the inspector taken" >&2
xdotool search --onlyvisible --name '^again.bmp' >/dev/null || { echo "the title does not name the saved skin" >&2; exit 1; }
kill -0 "$app"  # still running

# A skin named on the command line relative to the current folder, as a shell passes it: Save
# offers that very file, and Return writes over it, not a file of its name in the current folder.
kill "$app"
mkdir "$work/sub"
cp "$work/again.bmp" "$work/sub/y.bmp"
stamp=$(file_stamp "$work/sub/y.bmp")
(cd "$work" && XDG_DATA_HOME="$work/data-relative" exec "$editor" sub/y.bmp) >>"$work/editor.log" 2>&1 &
app=$!
relative=$(wait_for_window '^y\.bmp ')
press "$relative" ctrl+s
answer_file_dialog '^Save As'
wait_for_rewrite "$work/sub/y.bmp" "$stamp"
[ ! -e "$work/y.bmp" ] || { echo "the skin named sub/y.bmp was saved into the current folder" >&2; exit 1; }
echo "the editor imported the icon and the artwork and saved them as a skin; screenshot: $screenshot"
