#!/usr/bin/env bash
# Builds the editor and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default
# Only what it starts: the tests are the test command's.
cmake --build --preset default --target tovrin-skin-builder
exec build/editor/tovrin-skin-builder
