#!/usr/bin/env bash
# Builds bmp_bench optimised and runs it: five repetitions of each case, peers interleaved, medians
# reported. Arguments go to Google Benchmark and replace those defaults.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh libbenchmark-dev libstb-dev
cmake --preset bench >/dev/null
cmake --build --preset bench
if [ $# -eq 0 ]; then
  set -- --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_enable_random_interleaving=true
fi
exec build/bench/bench/bmp_bench "$@"
