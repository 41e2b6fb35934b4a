#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test: once in the normal build, once
# under AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz target for a minute, then
# the Windows build of the core and tovrin-skin under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

cmake --preset ci
cmake --build --preset ci
ctest --preset ci

cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize

scripts/fuzz.sh "${TOVRIN_FUZZ_SECONDS:-60}"

scripts/test-windows.sh
