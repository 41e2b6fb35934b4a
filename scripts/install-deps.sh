#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and any named as arguments, only
# those that are missing. Safe to run again; asks nothing. With --windows first, the packages of
# the Windows cross build and its Wine test run instead of the Linux ones.
set -euo pipefail

if [ "${1:-}" = --windows ]; then
  shift
  packages=(
    cmake ninja-build g++ pkg-config libspng-dev qt6-base-dev-tools
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest wine wine64 fonts-wine
    nsis zip unzip xvfb xdotool imagemagick
    "$@"
  )
else
  packages=(
    cmake ninja-build g++ clang libclang-rt-14-dev clang-format pkg-config
    libgtest-dev libgmock-dev libspng-dev
    qt6-base-dev qt6-svg-dev qt6-image-formats-plugins qt6-gtk-platformtheme valgrind
    xvfb xdotool xclip imagemagick adwaita-icon-theme breeze-icon-theme gtk-update-icon-cache
    tango-icon-theme gnome-icon-theme elementary-xfce-icon-theme oxygen-icon-theme
    desktop-file-utils appstream dpkg-dev lintian
    "$@"
  )
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
# Another install or an automatic update may hold the package manager's lock, as on a desktop just
# started; apt waits for it rather than failing.
wait_for_lock=(-o DPkg::Lock::Timeout=600)
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${wait_for_lock[@]}" update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${wait_for_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
