#!/usr/bin/env bash
# The clipboard with another program, on a real X server: a picture with soft edges that xclip
# copies pastes into the current slot by Ctrl+V, and Ctrl+C gives it back to xclip as PNG with
# every alpha as it was.
# Usage: clipboard_round_trip.sh EDITOR HELPER BUILD_DIR
set -euo pipefail
editor=$1 helper=$2 build=$3
work=$(mktemp -d)
failure_picture="$build/e2e-clipboard-failure.png"

source "$(dirname "$0")/x_session.sh"
end_clipboard_session() {
  local status=$?
  [ -n "${copier:-}" ] && kill "$copier" 2>/dev/null || true
  (exit "$status")
  end_session
}
trap end_clipboard_session EXIT

offers_png() { xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx image/png; }
copier_gone() { ! kill -0 "$copier" 2>/dev/null; }

start_x "$work" 1024x768
"$helper" make-icon "$work/skin.bmp"
"$helper" make-soft-art "$work/soft.png"
"$editor" "$work/skin.bmp" >"$work/editor.log" 2>&1 &
app=$!
main=$(wait_for_window '^skin\.bmp ')

# Another program's copy: xclip serves the clipboard until someone else takes it.
xclip -quiet -selection clipboard -t image/png -i "$work/soft.png" 2>/dev/null &
copier=$!
poll 300 "xclip did not take the clipboard" offers_png
press "$main" ctrl+v
wait_for_window '^skin\.bmp\* ' >/dev/null

# Our copy takes the clipboard from xclip, which then ends.
press "$main" ctrl+c
poll 300 "the editor did not take the clipboard" copier_gone
poll 300 "the editor offers no PNG" offers_png
xclip -selection clipboard -t image/png -o >"$work/copied.png"
"$helper" same-pixels "$work/soft.png" "$work/copied.png"
echo "a picture copied by xclip pasted, and came back to it with every alpha"
