#!/usr/bin/env bash
# Puts the C sources that Debian ships no Windows build of in build/windows-deps: libspng, for the
# Windows cross build and for the fuzz build, which instruments it; and nanosvg (from the
# wxwidgets3.2 source package, which carries it), which draws SVG artwork on Windows, where Qt SVG
# cannot be built from Debian's sources.
set -euo pipefail
cd "$(dirname "$0")/.."

deps=build/windows-deps
[ -f "$deps/libspng/spng/spng.c" ] && [ -f "$deps/nanosvg/src/nanosvgrast.h" ] && exit 0

scripts/debian-source.sh "$deps" libspng wxwidgets3.2

unpack() {  # unpack ARCHIVE FOLDER [MEMBER]: the archive's top folder (or its MEMBER) as FOLDER
  rm -rf "$2.new" "$2"
  mkdir -p "$2.new"
  if [ -n "${3:-}" ]; then
    tar -xf "$1" -C "$2.new" --strip-components=3 --wildcards "*/$3/*"
  else
    tar -xf "$1" -C "$2.new" --strip-components=1
  fi
  mv "$2.new" "$2"
}
unpack "$(ls "$deps"/download/libspng_*.orig.tar.*)" "$deps/libspng"
unpack "$(ls "$deps"/download/wxwidgets3.2_*.orig.tar.*)" "$deps/nanosvg" 3rdparty/nanosvg
