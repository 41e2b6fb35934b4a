#!/usr/bin/env bash
# Checks the code's format, builds everything with warnings as errors and runs every test, as many
# at once as the machine has cores: once in the normal build, once under AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzz target for a minute, then the Windows build of the core
# and tovrin-skin under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-format.sh
jobs=$(nproc)

cmake --preset ci
cmake --build --preset ci
ctest --preset ci --parallel "$jobs"

cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize --parallel "$jobs"

scripts/fuzz.sh "${TOVRIN_FUZZ_SECONDS:-60}"

scripts/test-windows.sh
