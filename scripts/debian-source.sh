#!/usr/bin/env bash
# debian-source.sh FOLDER PACKAGE…: downloads the named source packages from Debian's archive into
# FOLDER/download. apt checks every file against the archive's signed index; it keeps its own
# package lists in FOLDER/apt and leaves the system's alone.
set -euo pipefail
folder=$(realpath -m "$1")
shift

lists="$folder/apt/lists"
mkdir -p "$lists/partial" "$folder/apt/cache/archives/partial" "$folder/download"
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
echo "deb-src [signed-by=$keyring] http://deb.debian.org/debian $suite main" > "$folder/apt/sources.list"
apt_options=(
  -o "Dir::Etc::SourceList=$folder/apt/sources.list"
  -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$lists"
  -o "Dir::Cache=$folder/apt/cache"
)
# As root apt hands downloads to its own unprivileged user, who may not write this folder.
[ "$(id -u)" -eq 0 ] && apt_options+=(-o APT::Sandbox::User=root)
apt-get -qq "${apt_options[@]}" update
cd "$folder/download"
apt-get -qq "${apt_options[@]}" source --download-only "$@"
