#!/usr/bin/env bash
# Builds the editor and tovrin-skin, and starts the editor.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default
# Only the two programs: the tests are the test command's.
cmake --build --preset default --target tovrin-skin-builder tovrin-skin
echo "tovrin-skin is build/cli/tovrin-skin"
exec build/editor/tovrin-skin-builder
