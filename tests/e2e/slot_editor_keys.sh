#!/usr/bin/env bash
# The Edit menu's keys in the inspector, on a real X server with the main window shown: a pencil
# click there is undone by Ctrl+Z and redone by Ctrl+Shift+Z and by Ctrl+Y, as the window's title
# shows (its modified mark goes with the undo and comes back with the redo), and no key of it is
# the window's as well.
# Usage: slot_editor_keys.sh EDITOR HELPER BUILD_DIR
set -euo pipefail
editor=$1 helper=$2 build=$3
work=$(mktemp -d)
failure_picture="$build/e2e-slot-editor-keys-failure.png"

source "$(dirname "$0")/x_session.sh"
trap end_session EXIT

start_x "$work" 1024x768
"$helper" make-icon "$work/a.bmp"
"$editor" "$work/a.bmp" >"$work/editor.log" 2>&1 &
app=$!
main=$(wait_for_window '^a\.bmp ')
press "$main" ctrl+k
inspector=$(wait_for_window '^Inspect Slot$')
press "$inspector" b
# The 8 × grid starts 12, 150 into the window: pixel 16, 16.
xdotool mousemove --window "$inspector" 144 282 click 1
wait_for_window '^a\.bmp\* ' >/dev/null
for step in ctrl+z:'^a\.bmp ' ctrl+shift+z:'^a\.bmp\* ' ctrl+z:'^a\.bmp ' ctrl+y:'^a\.bmp\* '; do
  press "$inspector" "${step%%:*}"
  wait_for_window "${step#*:}" >/dev/null
done
if grep -q 'Ambiguous shortcut' "$work/editor.log"; then
  cat "$work/editor.log" >&2
  exit 1
fi
echo "Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y in the inspector undid and redid the pencil click"
