#!/usr/bin/env bash
# An icon file that the user may not read, in a theme, as an unprivileged user (root reads
# anything): the skin is still written, the slot takes image-missing, and --save says which file
# failed and why. Usage: unreadable_icon_as_nobody.sh EDITOR
set -euo pipefail
editor=$1
[ "$(id -u)" -eq 0 ] || { echo "needs root to become another user"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
theme="$work/icons/locked"
mkdir -p "$theme/32x32"
printf '[Icon Theme]\nName=Locked\nDirectories=32x32\n\n[32x32]\nSize=32\nType=Fixed\n' >"$theme/index.theme"
# Any readable PNG stands in for image-missing: the editor's own icon.
cp "$(dirname "$0")/../../desktop/icons/com.tovrin.SkinBuilder-32.png" "$theme/32x32/image-missing.png"
cp "$theme/32x32/image-missing.png" "$theme/32x32/document-new.png"
chmod 000 "$theme/32x32/document-new.png"
mkdir "$work/out" && chown 65534:65534 "$work/out"
notes=$(HOME="$work" XDG_DATA_DIRS="$work" XDG_RUNTIME_DIR= setpriv --reuid=65534 --regid=65534 --clear-groups \
  "$editor" --from-theme locked --save "$work/out/skin.bmp" 2>&1) || { echo "$notes"; exit 1; }
echo "$notes"
[ -s "$work/out/skin.bmp" ] || { echo "no skin was written" >&2; exit 1; }
grep -q "note: New: $theme/32x32/document-new.png: Cannot open file \"$theme/32x32/document-new.png\". Permission denied" <<<"$notes" ||
  { echo "the unreadable icon was not named with its reason" >&2; exit 1; }
