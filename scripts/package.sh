#!/usr/bin/env bash
# Builds the Debian package of the editor and tovrin-skin into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default
cmake --build --preset default
(cd build && cpack -G DEB)
ls build/*.deb
