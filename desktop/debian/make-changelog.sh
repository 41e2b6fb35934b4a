#!/usr/bin/env bash
# The Debian changelog of the newest release in CHANGELOG.md, compressed as Debian's policy has it.
# Usage: make-changelog.sh CHANGELOG.md PACKAGE OUT.gz
set -euo pipefail
changes=$1 package=$2 out=$3
heading=$(grep -m1 '^## ' "$changes")
version=$(sed -E 's/^## ([^ ]+) .*/\1/' <<<"$heading")
day=$(sed -E 's/.*\(([0-9-]+)\).*/\1/' <<<"$heading")
{
  echo "$package ($version) stable; urgency=medium"
  echo
  # The first section's items: "- " starts one, two spaces continue it.
  awk 'NR > 1 && /^## /{exit} /^- /{print "  * " substr($0, 3); next} /^  [^ ]/{print "  " $0}' \
    <(sed -n '/^## /,$p' "$changes")
  echo
  echo " -- Tovrin <support@tovrin.com>  $(LC_ALL=C date -u -R -d "$day 12:00")"
} | gzip -9n >"$out"
