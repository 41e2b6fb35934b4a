#!/usr/bin/env bash
# How long `tovrin-skin check` of a strip of 16,384 haloed icons takes (the benchmark's icons, 524,288
# x 32 pixels), beside ImageMagick's plain mean of as many pixels (a 4096 x 4096 picture: Debian's
# ImageMagick refuses one 524,288 wide), both on the same two processors, in wall time: the two by
# turns, RUNS times each (default 11), with their minimum and median and the ratio of each pair.
# Usage: scripts/check-time.sh [RUNS]   (the shipped build, of the bench preset)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-11}
scripts/install-deps.sh libbenchmark-dev libstb-dev imagemagick util-linux
cmake --preset bench >/dev/null
cmake --build --preset bench --target tovrin-skin write_halo_strip >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/bench/bench/write_halo_strip "$work/halo.bmp" 16384
convert -size 4096x4096 gradient:navy-orange -type TrueColor "BMP3:$work/grid.bmp"
cpus=0,1
[ "$(nproc --all)" -ge 2 ] || cpus=0

check() { taskset -c "$cpus" build/bench/cli/tovrin-skin check --quiet "$work/halo.bmp" >/dev/null || [ $? -eq 1 ]; }
scan() { taskset -c "$cpus" convert "$work/grid.bmp" -format '%[fx:mean]' info: >/dev/null; }
# Milliseconds, to a tenth, that the command given takes.
wall() {
  local start
  start=$(date +%s%N)
  "$@"
  echo $(( ($(date +%s%N) - start) / 100000 ))
}

# One run of each first, for a warm file cache; then by turns, so that the machine's drift reaches
# both alike.
check
scan
pairs=$(for _ in $(seq "$runs"); do echo "$(wall check) $(wall scan)"; done)
summary() { sort -n | awk '{a[NR] = $1} END {printf "min %.2f s, median %.2f s", a[1] / 10000, a[int((NR + 1) / 2)] / 10000}'; }
echo "on processors $cpus, wall time of $runs runs each, by turns:"
echo "  tovrin-skin check of 16,384 haloed icons:   $(cut -d' ' -f1 <<<"$pairs" | summary)"
echo "  ImageMagick's mean of 4096 x 4096 pixels:   $(cut -d' ' -f2 <<<"$pairs" | summary)"
# The ratio's median and quartiles: faster holds when even the upper quartile is under 1.
read -r low mid high < <(awk '{print $1 / $2}' <<<"$pairs" | sort -g | awk '{a[NR] = $1}
  END {printf "%.2f %.2f %.2f\n", a[int((NR + 3) / 4)], a[int((NR + 1) / 2)], a[int((3 * NR + 3) / 4)]}')
verdict=$(awk -v l="$low" -v h="$high" 'BEGIN {print ((h < 1) ? "holds" : ((l >= 1) ? "FAILS" : "unproven (within the noise)"))}')
echo "  check / ImageMagick: ${mid} x (quartiles ${low} to ${high}), below 1 x: ${verdict}"
