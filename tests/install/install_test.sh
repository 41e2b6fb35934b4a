#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that it holds what a desktop expects, in
# forms the desktop's own validators accept.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

id=com.tovrin.SkinBuilder
expected=(
  bin/tovrin-skin-builder
  bin/tovrin-skin
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/icons/hicolor/scalable/apps/$id.svg
)
for size in 16 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
missing=0
for file in "${expected[@]}"; do
  if [ ! -s "$prefix/$file" ]; then echo "missing: $file"; missing=1; fi
done
[ "$missing" -eq 0 ]
[ -x "$prefix/bin/tovrin-skin-builder" ] && [ -x "$prefix/bin/tovrin-skin" ]

desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net --explain "$prefix/share/metainfo/$id.metainfo.xml"
[ "$("$prefix/bin/tovrin-skin" --version)" = "2.0.0.0" ]
echo "installed tree holds the programs, the desktop entry, the metadata and the icons"
