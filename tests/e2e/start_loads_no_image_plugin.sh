#!/usr/bin/env bash
# The editor's first window needs none of Qt's image plugins, so none is loaded as it starts:
# each would cost a library or more to load before the window shows.
# Usage: start_loads_no_image_plugin.sh EDITOR E2E_HELPER BUILD_DIR
set -euo pipefail
editor=$1 helper=$2 build=$3
work=$(mktemp -d)
failure_picture="$build/e2e-start-failure.png"

source "$(dirname "$0")/x_session.sh"
trap end_session EXIT

start_x "$work" 1024x768
"$helper" make-icon "$work/skin.bmp"
# The skin named at start loads once the window is up and painted, and renames the window.
"$editor" "$work/skin.bmp" >"$work/editor.log" 2>&1 &
app=$!
main=$(wait_for_window '^skin\.bmp')
import -window "$main" "$work/window.png"
loaded=$(grep -o 'plugins/imageformats/[^ ]*' "/proc/$app/maps" | sort -u || true)
if [ -n "$loaded" ]; then
  echo "the editor loaded image plugins as it started:" >&2
  echo "$loaded" >&2
  exit 1
fi
grep -q 'libQt6Widgets' "/proc/$app/maps" || { echo "not the editor's maps" >&2; exit 1; }
echo "the editor started and drew its window without loading an image plugin"
