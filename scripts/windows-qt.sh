#!/usr/bin/env bash
# Builds Qt for Windows from Debian's own qt6-base and qt6-imageformats sources with the MinGW-w64
# cross compiler, once, into a cache folder outside the clone, and prints that folder. Debian ships
# no Qt for Windows. The folder's name carries a hash of everything the build depends on (the
# source versions, the host tools' and the compiler's versions, this script), so a change to any of
# them builds a new one; a folder is used only once it is complete.
set -euo pipefail
cd "$(dirname "$0")/.."
here=$PWD

qt_version=6.4.2
host_tools=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
compiler=$(x86_64-w64-mingw32-g++-posix --version | head -1)
case "$host_tools" in
  "$qt_version"+*) ;;
  *) echo "Qt $qt_version needs Debian's qt6-base-dev-tools $qt_version, not $host_tools" >&2; exit 1 ;;
esac
key=$( { echo "$host_tools"; echo "$compiler"; cat "$0"; } | sha256sum | cut -c1-16)
cache=${TOVRIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tovrin-skin-builder}
prefix="$cache/qt-$qt_version-windows-$key"
if [ -f "$prefix/complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$cache/qt-$qt_version-windows-work"
rm -rf "$work" "$prefix"
mkdir -p "$work"
"$here/scripts/debian-source.sh" "$work" "qt6-base=$host_tools" "qt6-imageformats=$qt_version-1" >&2
for package in qtbase qtimageformats; do
  mkdir -p "$work/$package"
done
tar -xf "$work"/download/qt6-base_*.orig.tar.* -C "$work/qtbase" --strip-components=1
tar -xf "$work"/download/qt6-imageformats_*.orig.tar.* -C "$work/qtimageformats" --strip-components=1

# The compilers of the project's cross build. Qt's DLLs link the compiler's runtime as DLLs, which
# the programs built on them share: one C++ runtime in the process.
cat > "$work/toolchain.cmake" <<'TOOLCHAIN'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN

jobs=$(nproc)
qtbase_options=(
  -G Ninja
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake"
  -DBUILD_SHARED_LIBS=ON
  # moc, rcc and uic come from Debian's qt6-base-dev-tools, of exactly this version.
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_QMAKE_TARGET_MKSPEC=win32-g++
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  # What the programs use: widgets, the thread pool behind the theme dialog, and the test library
  # for their tests.
  -DFEATURE_gui=ON
  -DFEATURE_widgets=ON
  -DFEATURE_concurrent=ON
  -DFEATURE_testlib=ON
  # What they do not.
  -DFEATURE_network=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_opengl=OFF
  -DFEATURE_dynamicgl=OFF
  -DFEATURE_vulkan=OFF
  -DFEATURE_icu=OFF
  -DFEATURE_zstd=OFF
  -DFEATURE_glib=OFF
  # Debian's tarball leaves out the Wintab headers that tablet events are built on.
  -DFEATURE_tabletevent=OFF
  # Qt's own copies of these: Debian has no MinGW builds of them. Freetype also builds the
  # offscreen platform, which the reader and the tests run on.
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_freetype=ON
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_doubleconversion=OFF
)
cmake -S "$work/qtbase" -B "$work/qtbase-build" "${qtbase_options[@]}" >&2
cmake --build "$work/qtbase-build" --parallel "$jobs" >&2
cmake --install "$work/qtbase-build" >&2

# WebP and TIFF from their copies in the tarball; the plugins whose libraries Debian strips are
# not built.
cmake -S "$work/qtimageformats" -B "$work/qtimageformats-build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
  -DFEATURE_system_webp=OFF -DFEATURE_system_tiff=OFF -DFEATURE_jasper=OFF -DFEATURE_mng=OFF >&2
cmake --build "$work/qtimageformats-build" --parallel "$jobs" >&2
cmake --install "$work/qtimageformats-build" >&2

# The licences of Qt and of the libraries inside its DLLs and plugins, and the source packages
# they were built from, for the folder that ships them.
licenses="$prefix/licenses"
mkdir -p "$licenses"
cp "$work/qtbase/LICENSES/LGPL-3.0-only.txt" "$work/qtbase/LICENSES/GPL-3.0-only.txt" "$licenses/"
for attribution in "$work"/qtbase/src/3rdparty/*/qt_attribution.json "$work"/qtimageformats/src/3rdparty/*/qt_attribution.json; do
  library=$(dirname "$attribution")
  mkdir -p "$licenses/3rdparty/$(basename "$library")"
  sed -n 's/.*"LicenseFile": *"\([^"]*\)".*/\1/p' "$attribution" | while read -r file; do
    if [ -f "$library/$file" ]; then cp "$library/$file" "$licenses/3rdparty/$(basename "$library")/"; fi
  done
done
(cd "$work/download" && ls ./*.dsc | sed 's|^\./||') > "$licenses/debian-sources.txt"
rm -rf "$work"
touch "$prefix/complete"
echo "$prefix"
