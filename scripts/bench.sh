#!/usr/bin/env bash
# Builds bmp_bench optimised and runs it; extra arguments go to Google Benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh libbenchmark-dev libstb-dev
cmake --preset bench >/dev/null
cmake --build --preset bench
exec build/bench/bench/bmp_bench "$@"
