#!/usr/bin/env bash
# The pictures the README, the skin guide and the AppStream metadata show, made by the programs
# themselves: the window with a full skin, the inspector with findings on dark and as the slot's
# editor, previews of a
# skin with halos before and after defringe, on light and dark, and of one skin source flattened
# for the light toolbar and for the dark one, on the dark toolbar; one project's light and dark
# skins from Breeze and its dark sibling, each on its toolbar, and the window on the dark one.
# Usage: screenshots.sh EDITOR TOVRIN_SKIN HELPER OUT_DIR
set -euo pipefail
editor=$1 skin_tool=$2 helper=$3 out=$4
mkdir -p "$out"
work=$(mktemp -d)

source "$(dirname "$0")/x_session.sh"
trap end_session EXIT

# A clean skin from Debian's Adwaita icons, and the same with the halos of a bad export.
"$editor" --from-theme Adwaita --save "$work/adwaita.bmp"
"$helper" add-halo "$work/adwaita.bmp" "$work/halo.bmp"
"$skin_tool" defringe "$work/halo.bmp" "$work/mended.bmp"
"$skin_tool" preview "$work/halo.bmp" "$out/preview-halo-light.png" --background light --scale 2
"$skin_tool" preview "$work/halo.bmp" "$out/preview-halo-dark.png" --background dark --scale 2
"$skin_tool" preview "$work/mended.bmp" "$out/preview-mended-dark.png" --background dark --scale 2
# One source, two skins: the light one's rims are light grey on a dark toolbar; the dark one's are not.
"$editor" --from-theme Adwaita --save-source "$work/adwaita-source.png"
"$skin_tool" flatten "$work/adwaita-source.png" "$work/for-light.bmp"
cmp -s "$work/for-light.bmp" "$work/adwaita.bmp" || { echo "the source's light skin is not --save's" >&2; exit 1; }
# Four of its icons, large enough to see their rims.
"$skin_tool" split "$work/adwaita-source.png" "$work/parts" --plain-names
"$skin_tool" compose --source "$work/four.png" "$work/parts/"{00-New,02-Favorites,12-Make-Exe,17-Exit}.png 2>/dev/null
"$skin_tool" flatten "$work/four.png" "$work/four-light.bmp"
"$skin_tool" flatten "$work/four.png" "$work/four-dark.bmp" --matte 202020
"$skin_tool" preview "$work/four-light.bmp" "$out/preview-source-light-on-dark.png" --background dark --scale 4
"$skin_tool" preview "$work/four-dark.bmp" "$out/preview-source-dark-on-dark.png" --background dark --scale 4
# One project, two toolbars: Breeze's light artwork and its dark sibling's, each on its own
# toolbar; the light artwork merely matted for the dark toolbar is what check refuses.
"$editor" --from-theme Breeze --save "$work/breeze.bmp" --save-dark "$work/breeze-dark.bmp" \
  --save-source "$work/breeze.png"
"$editor" --from-theme Breeze --save "$work/breeze-matted.bmp" --matte 202020
"$skin_tool" preview "$work/breeze.bmp" "$out/preview-breeze-light.png" --background light --scale 2
"$skin_tool" preview "$work/breeze-dark.bmp" "$out/preview-breeze-dark.png" --background dark --scale 2
"$skin_tool" preview "$work/breeze-matted.bmp" "$out/preview-breeze-matted-dark.png" --background dark --scale 2
"$skin_tool" check --quiet "$work/breeze.bmp" >/dev/null
"$skin_tool" check --quiet --toolbar dark "$work/breeze-dark.bmp" >/dev/null
if "$skin_tool" check --quiet --toolbar dark "$work/breeze-matted.bmp" >/dev/null; then
  echo "Breeze's light artwork passed on the dark toolbar" >&2; exit 1
fi
if "$skin_tool" check --quiet "$work/halo.bmp" >"$work/halo.txt"; then
  echo "the halo skin passed the check" >&2; exit 1
fi
# Holes stay (they are artwork); fringe must not.
mended_findings=$("$skin_tool" check "$work/mended.bmp" || true)
if grep fringe <<<"$mended_findings"; then echo "defringe left fringe" >&2; exit 1; fi

start_x "$work" 1280x900

# The pointer on a spot of the window with no control, so that no button is drawn as hovered.
rest_pointer() {
  xdotool mousemove --window "$1" 606 272
  wait_until_still "$1"
}

# The window with the full skin, opened as "Open with" does.
"$editor" "$work/adwaita.bmp" >"$work/editor.log" 2>&1 &
app=$!
main=$(wait_for_window '^adwaita\.bmp')
rest_pointer "$main"
import -window "$main" "$out/window.png"
kill "$app"; wait "$app" 2>/dev/null || true; app=

# The same project in the window, View -> Dark Toolbar on: the dark skin on the dark face.
"$editor" "$work/breeze.png" >"$work/editor.log" 2>&1 &
app=$!
main=$(wait_for_window '^breeze\.png')
wait_until_still "$main"
before=$(window_hash "$main")
press "$main" alt+w
xdotool key k
wait_for_redraw "$main" "$before"
rest_pointer "$main"
import -window "$main" "$out/window-dark-toolbar.png"
kill "$app"; wait "$app" 2>/dev/null || true; app=

# The inspector on the first slot of the halo skin, with the preview on dark.
"$editor" "$work/halo.bmp" >"$work/editor.log" 2>&1 &
app=$!
main=$(wait_for_window '^halo\.bmp')
wait_until_still "$main"
before=$(window_hash "$main")
press "$main" alt+w
xdotool key b d
wait_for_redraw "$main" "$before"
rest_pointer "$main"
import -window "$main" "$out/window-dark.png"
press "$main" ctrl+k
inspector=$(wait_for_window '^Inspect Slot$')
wait_until_still "$inspector"
import -window "$inspector" "$out/doctor-window.png"
kill "$app"; wait "$app" 2>/dev/null || true; app=

# The inspector as the slot's editor, on the full skin's first slot: a line drawn across it with
# the line tool (L), then Add Outline, black, round the shape the toolbar shows.
"$editor" "$work/adwaita.bmp" >"$work/editor.log" 2>&1 &
app=$!
main=$(wait_for_window '^adwaita\.bmp')
wait_until_still "$main"
press "$main" ctrl+k
inspector=$(wait_for_window '^Inspect Slot$')
wait_until_still "$inspector"
# The 8 × grid starts 12, 150 into the window; a pixel's middle is 4 further.
cell() { echo $((12 + 8 * $1 + 4)) $((150 + 8 * $2 + 4)); }
before=$(window_hash "$inspector")
press "$inspector" l
xdotool mousemove --window "$inspector" $(cell 3 29) mousedown 1
xdotool mousemove --window "$inspector" $(cell 16 29) mousemove --window "$inspector" $(cell 28 29) mouseup 1
wait_for_redraw "$inspector" "$before"
before=$(window_hash "$inspector")
# "Add Outline" is the last of the tools, at the right of their fourth row.
xdotool mousemove --window "$inspector" 628 132 click 1
wait_for_redraw "$inspector" "$before"
xdotool mousemove --window "$inspector" 560 200
wait_until_still "$inspector"
import -window "$inspector" "$out/slot-editor.png"
echo "screenshots in $out"
