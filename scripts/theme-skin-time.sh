#!/usr/bin/env bash
# How long `tovrin-skin-builder --from-theme Adwaita --save` takes, and how many times it asks the
# file system whether a file is there (access and stat calls), against the bars of 40 ms and 1,000.
# Usage: scripts/theme-skin-time.sh [RUNS]   (default 21; the editor of the default preset)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-21}
scripts/install-deps.sh strace adwaita-icon-theme
cmake --preset default >/dev/null && cmake --build --preset default >/dev/null
editor=build/editor/tovrin-skin-builder
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$editor" --from-theme Adwaita --save "$work/skin.bmp"  # once, for a warm file cache
strace -f -c -o "$work/calls" -e trace=access,faccessat,faccessat2,stat,lstat,newfstatat,fstatat64,statx \
  "$editor" --from-theme Adwaita --save "$work/skin.bmp"
# Each syscall's line: % time, seconds, usecs/call, calls, [errors,] name.
calls=$(awk '/^ *[0-9.]+ +[0-9.]+ +[0-9]+ +[0-9]+/ && $NF != "total" {sum += $4} END {print sum + 0}' "$work/calls")

times=$(for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "$editor" --from-theme Adwaita --save "$work/skin.bmp"
  echo $(( ($(date +%s%N) - start) / 100000 ))
done | sort -n)
median=$(awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}' <<<"$times")
fastest=$(head -1 <<<"$times")
verdict() {  # VALUE FASTEST LIMIT, tenths of a millisecond
  if [ "$1" -le "$3" ]; then echo holds; elif [ "$2" -gt "$3" ]; then echo FAILS; else echo "unproven (within the noise)"; fi
}
printf -- '--from-theme Adwaita --save, median of %d runs: %d.%d ms (fastest %d.%d ms), at most 40 ms: %s\n' \
  "$runs" $((median / 10)) $((median % 10)) $((fastest / 10)) $((fastest % 10)) "$(verdict "$median" "$fastest" 400)"
printf -- '--from-theme Adwaita --save, access and stat calls: %d, fewer than 1,000: %s\n' \
  "$calls" "$([ "$calls" -lt 1000 ] && echo holds || echo FAILS)"
