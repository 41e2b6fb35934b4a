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
# Listed first: grep -q stopping early would break dpkg-deb's pipe.
contents=$(dpkg-deb -c "$package")
for file in ./usr/share/doc/tovrin-skin-builder/copyright ./usr/share/doc/tovrin-skin-builder/changelog.gz \
            ./usr/share/man/man1/tovrin-skin.1.gz; do
  grep -q " $file\$" <<<"$contents" || { echo "the package lacks $file"; exit 1; }
done
echo "lintian finds nothing in $(basename "$package")"
