#!/usr/bin/env bash
# The Windows leg: builds Qt for Windows once (scripts/windows-qt.sh, cached outside the clone), then
# the editor, tovrin-skin.exe and their tests with the MinGW-w64 cross compiler, and runs the tests
# under Wine: the unit tests, the command-line calls compared against a Linux build of tovrin-skin,
# and the shipped folder from a bare prefix, the editor in a window on Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --windows
scripts/windows-deps.sh
qt=$(scripts/windows-qt-locked.sh)

# The Linux tovrin-skin that the Windows one is compared with.
cmake -S . -B build/windows-peer -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOVRIN_BUILD_EDITOR=OFF -DTOVRIN_BUILD_TESTS=OFF >/dev/null
cmake --build build/windows-peer --target tovrin-skin

# Wine keeps its own Windows installation (the prefix) in the build folder, quiet and without the
# .NET and browser add-ons it would offer to download; one server serves every test.
export WINEPREFIX="$PWD/build/windows/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
# Wine's desktop needs a display even for programs that show no window (the tests draw
# offscreen): without one, every Qt program waits seconds for it as it starts.
source tests/e2e/x_session.sh
x_work=$(mktemp -d)
start_x "$x_work" 640x480
# The prefix is made, or brought up to date, before any test: programs started while that is
# still going on can lose their output.
wineserver -p
trap 'wineserver -k || true; kill "$xvfb" 2>/dev/null || true; rm -rf "$x_work"' EXIT
wine wineboot --init >/dev/null 2>&1 || true
wine cmd /c exit >/dev/null 2>&1 || true
# A test program that crashes must fail at once: Wine's own crash debugger would otherwise start
# and wait, holding the test until its timeout.
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /t REG_SZ \
  /d false /f >/dev/null 2>&1

cmake --preset windows -DTOVRIN_QT_PREFIX="$qt" -DTOVRIN_LINUX_TOOL="$PWD/build/windows-peer/cli/tovrin-skin"
cmake --build --preset windows
# Under Wine each Qt test program spends seconds waiting as it starts (CPU-idle), so the preset runs
# eight at a time; the emulator, cmake/wine-run.sh, starts again only a program that Wine failed to
# start at all.
ctest --preset windows

# What a Windows user downloads: the zip and the installer, which must install, start and
# uninstall in a bare prefix.
scripts/package-windows.sh
bash tests/windows/installer_test.sh build/package-windows/tovrin-skin-builder-*-setup.exe \
  build/windows-peer/cli/tovrin-skin build/package-windows/installed-editor.png
