#!/usr/bin/env bash
# How long the editor takes from start until its window is on the screen, beside a bare Qt window
# with one text button, under Xvfb: the median of RUNS starts of each (default 15).
# Usage: scripts/first-paint.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
scripts/install-deps.sh libbenchmark-dev libstb-dev
cmake --preset default >/dev/null && cmake --build --preset default >/dev/null
cmake --preset bench >/dev/null && cmake --build --preset bench --target bare_window >/dev/null
work=$(mktemp -d)
cleanup() { [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
source tests/e2e/x_session.sh
start_x "$work" 1024x768

# Milliseconds from the start of PROGRAM until a window titled TITLE is mapped.
time_to_window() {
  local start now app
  start=$(date +%s%N)
  "$1" >/dev/null 2>&1 &
  app=$!
  until xdotool search --onlyvisible --name "$2" >/dev/null 2>&1; do sleep 0.002; done
  now=$(date +%s%N)
  kill "$app"; wait "$app" 2>/dev/null || true
  echo $(( (now - start) / 1000000 ))
}

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

# One start of each first, so that both run from a warm file cache; then the two by turns, so that
# the machine's drift reaches both alike, each pair giving one ratio.
time_to_window build/bench/bench/bare_window '^Bare Qt window$' >/dev/null
time_to_window build/editor/tovrin-skin-builder '^Tovrin Skin Builder v2.0$' >/dev/null
pairs=$(for _ in $(seq "$runs"); do
  echo "$(time_to_window build/bench/bench/bare_window '^Bare Qt window$') $(time_to_window build/editor/tovrin-skin-builder '^Tovrin Skin Builder v2.0$')"
done)
bare=$(cut -d' ' -f1 <<<"$pairs" | median)
editor=$(cut -d' ' -f2 <<<"$pairs" | median)
# The median ratio and its quartiles: the bar holds when even the upper quartile is under it, fails
# when even the lower one is over it, and is unproven between.
read -r low mid high < <(awk '{print $2 / $1}' <<<"$pairs" | sort -g | awk '{a[NR] = $1}
  END {printf "%.2f %.2f %.2f\n", a[int((NR + 3) / 4)], a[int((NR + 1) / 2)], a[int((3 * NR + 3) / 4)]}')
verdict=$(awk -v l="$low" -v h="$high" 'BEGIN {print ((h <= 1.1) ? "holds" : ((l > 1.1) ? "FAILS" : "unproven (within the noise)"))}')
echo "first window, median of $runs starts by turns: bare Qt window ${bare} ms, the editor ${editor} ms;" \
  "ratio ${mid} x (quartiles ${low} to ${high}), at most 1.1 x: ${verdict}"
