#!/usr/bin/env bash
# Builds bmp_bench optimised and runs it: five repetitions of each case, peers interleaved, medians
# reported. Arguments go to Google Benchmark and replace those defaults; without them the script
# then measures the memory tovrin-skin convert takes for a 4096 x 4096 picture.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh libbenchmark-dev libstb-dev time strace
cmake --preset bench >/dev/null
cmake --build --preset bench
if [ $# -gt 0 ]; then
  exec build/bench/bench/bmp_bench "$@"
fi
build/bench/bench/bmp_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_enable_random_interleaving=true

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert -size 4096x4096 gradient:navy-orange -type TrueColor "BMP3:$work/big.bmp"
peak() { /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ {printf "%.0f MB", $2 / 1024}'; }
echo
echo "Memory for a 4096 x 4096 24-bit picture (64 MiB decoded), largest resident set:"
echo "  tovrin-skin convert: $(peak build/bench/cli/tovrin-skin convert "$work/big.bmp" "$work/ours.bmp")"
echo "  ImageMagick convert: $(peak convert "$work/big.bmp" "BMP3:$work/theirs.bmp")"
cmp -s "$work/ours.bmp" "$work/theirs.bmp" && echo "  (the two files are the same bytes)"

echo
bash scripts/first-paint.sh
echo
bash scripts/theme-skin-time.sh
echo
bash scripts/check-time.sh
