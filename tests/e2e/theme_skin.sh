#!/usr/bin/env bash
# A whole skin from Debian's Adwaita icon theme: once without a window, once through the dialog in
# a real X window; both have 18 cells and no fringe. Then, in the window, the same skin for a dark
# toolbar in one step, and its source, each the file the command line makes; Breeze and its dark
# sibling, each checked on its own toolbar.
# Usage: theme_skin.sh EDITOR TOVRIN_SKIN BUILD_DIR
set -euo pipefail
editor=$1 skin_tool=$2 build=$3
work=$(mktemp -d)
screenshot="$build/e2e-theme-window.png"
failure_picture="$build/e2e-theme-failure.png"

source "$(dirname "$0")/x_session.sh"
trap end_session EXIT

expect_full_clean_skin() {
  [[ "$("$skin_tool" info "$1")" == *', 18 cells' ]] || { echo "$1 is not an 18-cell skin" >&2; exit 1; }
  # The gate: no fringe, no near-key pixel, no empty slot; holes are the theme's own.
  "$skin_tool" check --quiet "$1" || { echo "$1 fails the check" >&2; exit 1; }
}

"$editor" --from-theme Adwaita --save "$work/adwaita.bmp"
expect_full_clean_skin "$work/adwaita.bmp"
"$editor" --from-theme Adwaita --save "$work/adwaita-dark.bmp" --matte 202020
expect_full_clean_skin "$work/adwaita-dark.bmp"

# Light and dark from one theme: Breeze's dark lines do not show on the dark toolbar, and the
# check says so; its dark sibling's artwork does, and both skins pass on their own toolbars.
"$editor" --from-theme Breeze --save "$work/breeze.bmp" --save-dark "$work/breeze-dark.bmp" \
  --save-source "$work/breeze.png"
"$editor" --from-theme "Breeze Dark" --save "$work/sibling.bmp" --matte 202020
cmp "$work/breeze-dark.bmp" "$work/sibling.bmp"
# The source keeps both artworks: each toolbar's skin flattens from it, byte for byte.
"$skin_tool" flatten "$work/breeze.png" "$work/breeze-again.bmp"
cmp "$work/breeze-again.bmp" "$work/breeze.bmp"
"$skin_tool" flatten "$work/breeze.png" "$work/breeze-dark-again.bmp" --toolbar dark
cmp "$work/breeze-dark-again.bmp" "$work/breeze-dark.bmp"
"$skin_tool" check --quiet "$work/breeze.bmp" || { echo "Breeze fails on the light toolbar" >&2; exit 1; }
"$skin_tool" check --quiet --toolbar dark "$work/breeze-dark.bmp" ||
  { echo "Breeze Dark fails on the dark toolbar" >&2; exit 1; }
"$editor" --from-theme Breeze --save "$work/breeze-matted.bmp" --matte 202020
if "$skin_tool" check --quiet --toolbar dark --fail-on contrast "$work/breeze-matted.bmp"; then
  echo "Breeze's light artwork passed on the dark toolbar" >&2
  exit 1
fi

start_x "$work" 1024x768

"$editor" >"$work/editor.log" 2>&1 &
app=$!
main=$(wait_for_window '^Tovrin Skin Builder v2.0$')
dialog=$(open_from_menu "$main" '^New Skin from Icon Theme$' n key alt+f)
xdotool windowfocus --sync "$dialog"
xdotool type --delay 20 Adwaita
wait_until_still "$dialog"
xdotool key Return
wait_for_window_gone '^New Skin from Icon Theme$'
xdotool windowfocus --sync "$main"
xdotool key ctrl+s
answer_file_dialog '^Save As' "$work/from-dialog"
wait_for_file "$work/from-dialog.bmp"
wait_until_still "$main"
import -window "$main" "$screenshot" || echo "no screenshot taken" >&2
expect_full_clean_skin "$work/from-dialog.bmp"
cmp "$work/from-dialog.bmp" "$work/adwaita.bmp"

# Artwork -> Flatten for a Dark Toolbar, then Save. A menu that opens late misses the item's key,
# and the skin saved is then still the light one: up to three tries.
for try in 1 2 3; do
  xdotool windowfocus --sync "$main"
  before=$(window_hash "$main")
  xdotool key alt+r
  wait_for_redraw "$main" "$before" 20 || true
  xdotool key d
  wait_until_still "$main"
  rm -f "$work/dark.bmp"
  press "$main" ctrl+s
  answer_file_dialog '^Save As' "$work/dark"
  wait_for_file "$work/dark.bmp"
  cmp -s "$work/dark.bmp" "$work/adwaita-dark.bmp" && break
  [ "$try" -lt 3 ] || { echo "the window's dark skin is not --save --matte 202020's" >&2; exit 1; }
done
press "$main" ctrl+shift+s
answer_file_dialog '^Save Skin Source$' "$work/dark-source"
wait_for_file "$work/dark-source.png"
"$skin_tool" flatten "$work/dark-source.png" "$work/dark-again.bmp"
cmp "$work/dark-again.bmp" "$work/adwaita-dark.bmp"

# A source named at start ("Open with") opens with the settings it keeps.
kill "$app"; wait "$app" 2>/dev/null || true
# Killed, it left its unsaved skin to recover; this start is about the source alone.
rm -rf "$XDG_DATA_HOME"
"$editor" "$work/dark-source.png" >"$work/editor.log" 2>&1 &
app=$!
main=$(wait_for_window '^dark-source\.png ')
press "$main" ctrl+s
answer_file_dialog '^Save As' "$work/reopened"
wait_for_file "$work/reopened.bmp"
cmp "$work/reopened.bmp" "$work/adwaita-dark.bmp"
echo "Adwaita gave an 18-slot skin without fringe, from the command line and from the dialog, and the same for a dark toolbar in one step; screenshot: $screenshot"
