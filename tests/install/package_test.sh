#!/usr/bin/env bash
# Builds the Debian package from the build tree and checks it with lintian: no error, no warning.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
package=$(ls "$out"/*.deb)
as_root=()
[ "$(id -u)" -ne 0 ] || as_root=(--allow-root)
report=$(lintian "${as_root[@]}" --fail-on error,warning "$package" 2>&1) || { echo "$report"; exit 1; }
if grep -E '^[EW]: ' <<<"$report"; then exit 1; fi
dpkg-deb -c "$package" | grep -q './usr/share/doc/tovrin-skin-builder/copyright$'
dpkg-deb -c "$package" | grep -q './usr/share/doc/tovrin-skin-builder/changelog.gz$'
dpkg-deb -c "$package" | grep -q './usr/share/man/man1/tovrin-skin.1.gz$'
echo "lintian finds nothing in $(basename "$package")"
