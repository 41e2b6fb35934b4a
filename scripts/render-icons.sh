#!/usr/bin/env bash
# Renders the application icon's PNG sizes from its SVG (needs ImageMagick); the PNGs are kept in
# the repository so that a build needs no SVG renderer.
set -euo pipefail
cd "$(dirname "$0")/../desktop/icons"
for size in 16 32 48 64 128 256; do
  convert -background none -density 384 com.tovrin.SkinBuilder.svg -resize "${size}x${size}" -depth 8 \
    "PNG32:com.tovrin.SkinBuilder-$size.png"
done
