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
  share/man/man1/tovrin-skin.1.gz
  share/man/man1/tovrin-skin-builder.1.gz
  share/bash-completion/completions/tovrin-skin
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
[ -x "$prefix/libexec/tovrin-skin-builder/tovrin-artwork-reader" ]

# The installed editor finds its artwork reader: a theme whose New is a drawing gives a skin with
# no note about it.
theme=$(mktemp -d)
trap 'rm -rf "$prefix" "$theme"' EXIT
mkdir -p "$theme/icons/drawn/scalable"
printf '[Icon Theme]\nName=Drawn\nDirectories=scalable\n\n[scalable]\nSize=32\nType=Scalable\nMinSize=8\nMaxSize=512\n' \
  >"$theme/icons/drawn/index.theme"
printf "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32'><rect width='32' height='32' fill='#2040c0'/></svg>" \
  >"$theme/icons/drawn/scalable/document-new.svg"
notes=$(HOME="$theme" XDG_DATA_DIRS="$theme" "$prefix/bin/tovrin-skin-builder" --from-theme drawn --save "$theme/skin.bmp" 2>&1)
[ -s "$theme/skin.bmp" ] || { echo "no skin written: $notes"; exit 1; }
if grep -q 'New' <<<"$notes"; then echo "the installed editor did not read the drawing: $notes"; exit 1; fi
# So does the installed tovrin-skin.
env -u TOVRIN_ARTWORK_READER "$prefix/bin/tovrin-skin" flatten "$theme/icons/drawn/scalable/document-new.svg" "$theme/new.bmp"
[[ "$("$prefix/bin/tovrin-skin" info "$theme/new.bmp")" == *': 32 x 32, '* ]]

desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net --explain "$prefix/share/metainfo/$id.metainfo.xml"
[ "$("$prefix/bin/tovrin-skin" --version)" = "2.0.0.0" ]

# The manual pages render without a single warning.
for page in tovrin-skin tovrin-skin-builder; do
  warnings=$(zcat "$prefix/share/man/man1/$page.1.gz" | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || { echo "$page.1: $warnings"; exit 1; }
done

# Completion offers the subcommands, then each one's options.
complete_words() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _tovrin_skin; printf "%s\n" "${COMPREPLY[@]}"' \
    _ "$prefix/share/bash-completion/completions/tovrin-skin" "$@"
}
[ "$(complete_words tovrin-skin co | tr '\n' ' ')" = "convert compose " ]
[ "$(complete_words tovrin-skin split --p)" = "--plain-names" ]
[ "$(complete_words tovrin-skin flatten --s)" = "--scale" ]
[ "$(complete_words tovrin-skin compose --so)" = "--source" ]
echo "installed tree holds the programs, the desktop entry, the metadata, the icons, the manual pages and completion"
