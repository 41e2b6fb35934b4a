#!/usr/bin/env bash
# Several artwork files into an empty skin through the real window: the import plan shows where
# each goes (Open and Exit by their names, the unnamed one into the current slot, empty cells
# between), OK imports them, and the saved skin has each where the plan said.
# Usage: import_plan.sh EDITOR TOVRIN_SKIN BUILD_DIR
set -euo pipefail
editor=$1 skin_tool=$2 build=$3
work=$(mktemp -d)
failure_picture="$build/e2e-plan-failure.png"

source "$(dirname "$0")/x_session.sh"
trap end_session EXIT

convert -size 22x22 xc:'#c02020' "$work/open-22.png"
convert -size 32x32 xc:'#20a020' "$work/bookmark.png"
convert -size 48x48 xc:'#2040c0' "$work/17-exit.png"

start_x "$work" 1024x768
# The file dialog opens in the folder the editor starts in.
(cd "$work" && exec "$editor") >"$work/editor.log" 2>&1 &
app=$!
main=$(wait_for_window '^Tovrin Skin Builder v2.0$')
press "$main" ctrl+i
answer_file_dialog '^Import Artwork' '"open-22.png" "bookmark.png" "17-exit.png"'
plan=$(wait_for_window '^Import Plan$')
wait_until_still "$plan"
import -window "$plan" "$build/e2e-import-plan.png" || echo "no screenshot of the plan taken" >&2
xdotool windowfocus --sync "$plan"
xdotool key Return
wait_for_window_gone '^Import Plan$'
press "$main" ctrl+s
answer_file_dialog '^Save As' "$work/skin"
wait_for_file "$work/skin.bmp"

[[ "$("$skin_tool" info "$work/skin.bmp")" == *', 18 cells' ]] || { echo "not 18 slots" >&2; exit 1; }
colour() { convert "$work/skin.bmp" -format "%[hex:p{$(($1 * 32 + $2)),$3}]" info:; }
expect() {
  local got
  got=$(colour "$1" "$2" "$3")
  [ "$got" = "$4" ] || { echo "slot $1 at ($2, $3) is $got, not $4" >&2; exit 1; }
}
expect 0 16 16 20A020  # bookmark.png, unnamed, into the current slot
expect 1 16 16 C02020  # open-22.png by its name, centred at its own size
expect 1 4 16 FF00FF   # ... so its sides are transparent
expect 9 16 16 FF00FF  # an empty cell on the way to Exit
expect 17 1 16 2040C0  # 17-exit.png, scaled down to fill it
echo "the plan put each file where it said, with empty cells between; the plan: $build/e2e-import-plan.png"
