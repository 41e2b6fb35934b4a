#!/usr/bin/env bash
# The shipped folder's artwork reader reads every artwork kind the editor offers, with only the
# DLLs and plugins that are in the folder: a missing image plugin would make its kind "not valid".
# The shipped tovrin-skin.exe finds it beside itself.
# Usage: shipped_reads_every_kind.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/shipped_folder.sh"
ship_and_make_prefix "$1" kinds
trap end_prefix EXIT

art="$work/art"
mkdir -p "$art"
convert -size 32x32 xc:'#2040c0' -fill '#ff8000' -draw 'rectangle 8,8 23,23' "$art/square.png"
convert "$art/square.png" "$art/square.gif"
convert "$art/square.png" -quality 95 "$art/square.jpg"
convert "$art/square.png" -define webp:lossless=true "$art/square.webp"
convert "$art/square.png" "$art/square.ico"
svg="<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'><rect width='64' height='64' fill='#2040c0'/></svg>"
echo "$svg" > "$art/square.svg"
echo "$svg" | gzip -c > "$art/square.svgz"

failures=0
# Each file with the format the programs ask the reader for.
for named in gif:gif jpg:jpeg webp:webp ico:ico svg:svg svgz:svg; do
  file="$art/square.${named%%:*}"
  # The reply: a short header, then 32 × 32 RGBA pixels.
  if wine "$shipped/tovrin-artwork-reader.exe" "Z:$file" 32 "${named##*:}" > "$work/reply" 2> "$work/why" &&
     [ "$(stat -c %s "$work/reply")" -ge 4096 ]; then
    echo "read: ${file##*/}"
  else
    echo "NOT READ: ${file##*/}: $(tr -d '\r' < "$work/why")"
    failures=$((failures + 1))
  fi
done
for file in "$art"/square.{svg,jpg}; do
  if wine "$shipped/tovrin-skin.exe" flatten "Z:$file" "Z:$work/flat.bmp" > "$work/why" 2>&1 &&
     [[ "$(wine "$shipped/tovrin-skin.exe" info "Z:$work/flat.bmp")" == *": 32 x 32, 24 bits per pixel"* ]]; then
    echo "tovrin-skin read: ${file##*/}"
  else
    echo "tovrin-skin did NOT READ: ${file##*/}: $(tr -d '\r' < "$work/why")"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
