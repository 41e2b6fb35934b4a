#!/usr/bin/env bash
# Saves killed part-way, and saves of one file at once, on both roads of the safe save: the normal
# one (a new file moved over the old) and the one in place (a folder that takes no new file, which
# only a user who is not root meets, so that road runs as nobody). After each, the file is the
# old one or the new one, whole: in place, once the next start of the program has given back what
# a kill tore. The last save leaves no temporary of a killed one behind.
# Usage: killed_saves.sh TOVRIN_SKIN
set -euo pipefail
tool=$(realpath "$1")
[ "$(id -u)" -eq 0 ] || { echo "needs root to run the road in place as another user"; exit 77; }
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
# Two pictures of 24 MiB each, of other pixels, so that a write takes long enough to be cut into.
convert -size 4096x2048 xc:'#2040c0' "BMP3:$work/a.bmp"
convert -size 4096x2048 xc:'#c04020' "BMP3:$work/b.bmp"
"$tool" convert "$work/a.bmp" "$work/ra.bmp"
"$tool" convert "$work/b.bmp" "$work/rb.bmp"
cmp -s "$work/ra.bmp" "$work/rb.bmp" && { echo "the two saves are alike"; exit 1; }

# road FOLDER NAME [AS…]: the kills and the saves at once into FOLDER/skin.bmp, run as AS (a
# setpriv prefix, or this user), whose state folder is FOLDER.state.
road() {
  local folder=$1 name=$2
  shift 2
  local run=("$@")
  mkdir "$folder.state"
  [ $# -eq 0 ] || chown 65534:65534 "$folder.state"
  local target="$folder/skin.bmp" torn=0
  for round in $(seq 30); do
    local source="$work/a.bmp"
    [ $((round % 2)) -eq 0 ] && source="$work/b.bmp"
    XDG_STATE_HOME="$folder.state" "${run[@]}" "$tool" convert "$source" "$target" 2>/dev/null &
    local saver=$!
    if [ $((round % 3)) -eq 0 ]; then
      # Killed as soon as the file begins to change, inside the write itself.
      local before
      before=$(stat -c %y "$target")
      for _ in $(seq 3000); do
        [ "$(stat -c %y "$target")" = "$before" ] && kill -0 "$saver" 2>/dev/null || break
      done
    else
      # Kills spread over the save: its reading, its copy and its write.
      sleep "0.$(printf %03d $((RANDOM % 250)))"
    fi
    kill -9 "$saver" 2>/dev/null || true
    wait "$saver" 2>/dev/null || true
    # The next start gives back what a kill in place tore.
    XDG_STATE_HOME="$folder.state" "${run[@]}" "$tool" --version >/dev/null 2>&1
    cmp -s "$target" "$work/ra.bmp" || cmp -s "$target" "$work/rb.bmp" || torn=$((torn + 1))
  done
  [ "$torn" -eq 0 ] || { echo "$name: $torn of 30 killed saves left the file torn"; exit 1; }
  local mixed=0
  for round in $(seq 10); do
    XDG_STATE_HOME="$folder.state" "${run[@]}" "$tool" convert "$work/a.bmp" "$target" &
    local first=$!
    XDG_STATE_HOME="$folder.state" "${run[@]}" "$tool" convert "$work/b.bmp" "$target" &
    local second=$!
    wait "$first" || { echo "$name: a save beside another failed"; exit 1; }
    wait "$second" || { echo "$name: a save beside another failed"; exit 1; }
    cmp -s "$target" "$work/ra.bmp" || cmp -s "$target" "$work/rb.bmp" || mixed=$((mixed + 1))
  done
  [ "$mixed" -eq 0 ] || { echo "$name: $mixed of 10 saves at once mixed the file"; exit 1; }
  XDG_STATE_HOME="$folder.state" "${run[@]}" "$tool" convert "$work/a.bmp" "$target"
  local left
  left=$(find "$folder" "$folder.state" -name '.tovrin-*.tmp' | wc -l)
  [ "$left" -eq 0 ] || { echo "$name: $left temporaries of killed saves left"; exit 1; }
  echo "$name: 30 killed saves and 10 saves at once, each left the file whole"
}

mkdir "$work/normal"
cp "$work/ra.bmp" "$work/normal/skin.bmp"
road "$work/normal" "normal road"

mkdir "$work/locked"
cp "$work/ra.bmp" "$work/locked/skin.bmp"
chown 65534:65534 "$work/locked/skin.bmp"
chmod 555 "$work/locked"
road "$work/locked" "road in place" setpriv --reuid=65534 --regid=65534 --clear-groups
