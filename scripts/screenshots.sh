#!/usr/bin/env bash
# Remakes the pictures under docs/images from the built programs, as the end-to-end test does.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
bash tests/e2e/screenshots.sh build/editor/tovrin-skin-builder build/cli/tovrin-skin build/tests/e2e/e2e_helper docs/images
