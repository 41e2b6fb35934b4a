#!/usr/bin/env bash
# scripts/windows-qt.sh under a lock on its cache folder: two test runs at once would otherwise
# share its work folder, and the second would remove the first one's build under it. The second
# waits, then finds the first one's Qt complete. (The lock is taken here, not in windows-qt.sh,
# whose own text names the cached build.)
set -euo pipefail
cd "$(dirname "$0")/.."
cache=${TOVRIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tovrin-skin-builder}
mkdir -p "$cache"
exec 9>"$cache/qt-windows.lock"
flock 9
exec scripts/windows-qt.sh
