#!/usr/bin/env bash
# The real editor from the shipped folder, in a bare Wine prefix on Xvfb: it loads a skin named on
# the command line, Ctrl+S saves it over itself, and the file keeps every byte. A picture of the
# window is left in BUILD_DIR/windows-editor.png.
# Usage: editor_smoke.sh BUILD_DIR LINUX_TOOL
set -euo pipefail
build=$1 tool=$2
source "$(dirname "$0")/shipped_folder.sh"
source "$(dirname "$0")/../e2e/x_session.sh"
failure_picture="$build/windows-editor-failure.png"
trap end_wine_session EXIT
# The display first: Wine's desktop, started with the prefix, draws every window on it.
work=$(mktemp -d)
start_x "$work" 1024x768
ship_and_make_prefix "$build" smoke "$work"

icons=()
for colour in '#2040c0' '#c04020' '#20a040' '#ff00ff'; do
  convert -size 32x32 xc:"$colour" -fill '#ffffff' -draw 'rectangle 10,10 21,21' "BMP3:$work/icon-${colour#\#}.bmp"
  icons+=("$work/icon-${colour#\#}.bmp")
done
"$tool" compose "$work/skin.bmp" "${icons[@]}" "${icons[@]}"
cp "$work/skin.bmp" "$work/skin-before.bmp"
# An old time tells the save apart; set before the editor reads the file, for a file written
# since it was read is asked about.
touch -d '2000-01-01' "$work/skin.bmp"

wine "$shipped/tovrin-skin-builder.exe" "Z:$work/skin.bmp" >"$work/editor.log" 2>&1 &
app=$!
# The first start in a new prefix also starts Wine's desktop: a longer wait than for a window.
main=$(wait_for_window '^skin\.bmp ' || wait_for_window '^skin\.bmp ' || wait_for_window '^skin\.bmp ')
wait_until_still "$main"
import -window root "$build/windows-editor.png"
press "$main" ctrl+s
# Windows titles the untitled save dialog "Save As"; Wine gives it the program's name.
save_dialog='^(Save As|tovrin-skin-builder)$'
# Wine's dialogs are not "visible" to xdotool, though they are on the screen.
dialog=
for _ in $(seq 300); do
  dialog=$(xdotool search --name "$save_dialog" 2>/dev/null | head -n 1) || true
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || { echo "Ctrl+S opened no save dialog" >&2; exit 1; }
wait_until_still "$dialog"
# The dialog has the focus; Return takes the file it offers, the skin's own.
xdotool key Return
for _ in $(seq 300); do
  [ "$(stat -c %Y "$work/skin.bmp")" -gt 946684800 ] && break
  sleep 0.1
done
[ "$(stat -c %Y "$work/skin.bmp")" -gt 946684800 ] || { echo "Ctrl+S did not write the skin" >&2; exit 1; }
cmp "$work/skin.bmp" "$work/skin-before.bmp" || { echo "the saved skin differs from the one loaded" >&2; exit 1; }
kill -0 "$app"
echo "loaded, saved with Ctrl+S, the same bytes; the window: $build/windows-editor.png"
