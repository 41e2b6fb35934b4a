#!/usr/bin/env bash
# Writes the Windows application icon, desktop/windows/tovrin-skin-builder.ico, from the PNG renderings
# of the application's SVG icon: an ICO file holding them as PNG images, as Windows Vista and later
# read them. Run again when the icon changes.
set -euo pipefail
cd "$(dirname "$0")/.."

sizes=(16 32 48 64 128 256)
out=desktop/windows/tovrin-skin-builder.ico

byte() { printf "\\x$(printf %02x "$1")"; }
le16() { byte $(($1 & 255)); byte $(($1 >> 8 & 255)); }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }

{
  le16 0; le16 1; le16 ${#sizes[@]}
  offset=$((6 + 16 * ${#sizes[@]}))
  for size in "${sizes[@]}"; do
    png=desktop/icons/com.tovrin.SkinBuilder-$size.png
    length=$(stat -c %s "$png")
    # 256 is written as 0 in the one-byte width and height.
    byte $((size & 255)); byte $((size & 255)); byte 0; byte 0
    le16 1; le16 32; le32 "$length"; le32 "$offset"
    offset=$((offset + length))
  done
  for size in "${sizes[@]}"; do
    cat "desktop/icons/com.tovrin.SkinBuilder-$size.png"
  done
} > "$out"
echo "wrote $out"
