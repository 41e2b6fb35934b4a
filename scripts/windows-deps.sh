#!/usr/bin/env bash
# Puts libspng's source release in build/windows-deps/libspng, for the Windows cross build (Debian
# has no Windows build of it) and for the fuzz build, which instruments it. The source package comes from Debian's archive through apt, which
# checks it against the archive's signed index; the system's own package lists are left alone.
set -euo pipefail
cd "$(dirname "$0")/.."

deps=build/windows-deps
[ -f "$deps/libspng/spng/spng.c" ] && exit 0

lists="$deps/apt/lists"
mkdir -p "$lists/partial" "$deps/apt/cache/archives/partial" "$deps/download"
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
echo "deb-src [signed-by=$keyring] http://deb.debian.org/debian $suite main" > "$deps/apt/sources.list"
apt_options=(
  -o "Dir::Etc::SourceList=$PWD/$deps/apt/sources.list"
  -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$PWD/$lists"
  -o "Dir::Cache=$PWD/$deps/apt/cache"
)
# As root apt hands downloads to its own unprivileged user, who may not write this folder.
[ "$(id -u)" -eq 0 ] && apt_options+=(-o APT::Sandbox::User=root)
apt-get -qq "${apt_options[@]}" update
(cd "$deps/download" && apt-get -qq "${apt_options[@]}" source --download-only libspng)

archive=$(ls "$deps"/download/libspng_*.orig.tar.*)
rm -rf "$deps/libspng.new"
mkdir -p "$deps/libspng.new"
tar -xf "$archive" -C "$deps/libspng.new" --strip-components=1
mv "$deps/libspng.new" "$deps/libspng"
