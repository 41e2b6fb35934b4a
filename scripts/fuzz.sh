#!/usr/bin/env bash
# Builds the fuzz targets and runs each for a bounded time (default 60 seconds), all at once.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/install-deps.sh
# libSPNG is built here from Debian's source, so that its branches are measured too.
scripts/windows-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

out=build/fuzz
targets=(bmp_reader_fuzz skin_path_fuzz artwork_fuzz doctor_fuzz reader_reply_fuzz skin_source_fuzz recovery_file_fuzz
  qt_reader_fuzz theme_fuzz icon_theme_cache_fuzz)
pids=()
for target in "${targets[@]}"; do
  corpus="$out/corpus/$target"
  seeds=
  # One allocation above the picture limit's 64 MiB, with room for the allocator, is a finding; Qt's
  # readers may take up to its own allocation limit of 256 MiB, and the reader process 1 GiB.
  malloc=80
  leaks=
  # The longest input tried: libFuzzer's own default of 4096 bytes is too short for the costs that
  # grow with the square of the input, as a cache whose every folder names one long name.
  length=4096
  case $target in
    qt_reader_fuzz) seeds=qt malloc=1100 leaks=suppressions=$PWD/fuzz/third_party_leaks.supp length=65536 ;;
    theme_fuzz) seeds=theme length=65536 ;;
    icon_theme_cache_fuzz) seeds=cache length=1048576 ;;
    recovery_file_fuzz) seeds=recovery ;;
  esac
  "$out/fuzz/make_seed_corpus" "$corpus" $seeds
  LSAN_OPTIONS=$leaks QT_QPA_PLATFORM=offscreen "$out/fuzz/$target" "$corpus" -max_total_time="$seconds" -max_len="$length" -timeout=10 -malloc_limit_mb=$malloc -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$out/$target-" >"$out/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "$target: $(grep -m1 'stat::number_of_executed_units' "$out/$target.log" | awk '{print $2}') inputs run, nothing found"
  else
    echo "$target: FAILED, see $out/$target.log"; tail -n 40 "$out/$target.log"; status=1
  fi
done
exit $status
