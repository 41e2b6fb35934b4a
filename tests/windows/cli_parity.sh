#!/usr/bin/env bash
# Runs tovrin-skin built for Linux and tovrin-skin.exe under Wine on the same calls, each in its own
# copy of the same folder, and asks for the same exit status, the same messages and byte-identical
# files. The system's reason in "Cannot open/create file" messages is the system's own text, so
# only its presence is compared; the Windows text must not be a POSIX one.
# Usage: cli_parity.sh LINUX_TOOL WINDOWS_TOOL WINE FIXTURE_WRITER_EXE
set -uo pipefail
linux=$1 windows=$2 wine=$3 fixtures=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

mkdir inputs
(cd inputs && "$wine" "$fixtures" variants) || { echo "the fixture writer failed"; exit 1; }
unicode="Skins – Ünïcode"
printf 'not a picture\n' > inputs/notes.bmp
pngs=(inputs/variants/seed-*.png)
"$linux" flatten "${pngs[0]}" inputs/icon.bmp || exit 1
"$linux" compose inputs/skin.bmp "${pngs[0]}" "${pngs[1]}" inputs/icon.bmp 2>/dev/null || exit 1
"$linux" compose --source inputs/source.png "${pngs[0]}" "${pngs[1]}" inputs/icon.bmp --matte 202020 2>/dev/null || exit 1
mkdir "inputs/$unicode"
cp inputs/skin.bmp "inputs/$unicode/skin.bmp"

rows=0 failures=0
mask_reasons() {
  sed -E 's/^(tovrin-skin: Cannot (open|create) file "[^"]*"\.) .+$/\1 REASON/'
}

# run_windows INPUT ARGUMENTS...: the Windows side of a row, in a fresh copy of the inputs.
run_windows() {
  local input=$1
  shift
  rm -rf windows
  cp -r inputs windows
  (cd windows && "$wine" "$windows" "$@" <"$input" >../windows.out 2>../windows.err; echo $? >../windows.status)
}

# row DESCRIPTION [<FILE] ARGUMENTS...: one call on both sides; FILE, when given, is standard input.
row() {
  local description=$1 input=/dev/null
  shift
  if [[ ${1:-} == "<"* ]]; then
    input=$work/inputs/${1#<}
    shift
  fi
  rows=$((rows + 1))
  rm -rf linux
  cp -r inputs linux
  (cd linux && "$linux" "$@" <"$input" >../linux.out 2>../linux.err; echo $? >../linux.status)
  run_windows "$input" "$@"
  # tovrin-skin never fails without a message; a silent failure is Wine's start-up, once seen in
  # a fresh prefix. The call is made once more, and says so.
  if [ "$(cat windows.status)" != 0 ] && [ ! -s windows.out ] && [ ! -s windows.err ]; then
    echo "note: $description: Windows exited $(cat windows.status) without a word; calling again"
    run_windows "$input" "$@"
  fi

  local problems=()
  cmp -s linux.status windows.status || problems+=("exit status $(cat linux.status) on Linux, $(cat windows.status) on Windows")
  cmp -s linux.out windows.out || problems+=("standard output differs")
  diff -q <(mask_reasons <linux.err) <(mask_reasons <windows.err) >/dev/null || problems+=("messages differ")
  if grep -qE 'No such file or directory|Permission denied|Is a directory' windows.err; then
    problems+=("a POSIX reason on Windows")
  fi
  diff -rq linux windows >/dev/null || problems+=("written files differ: $(diff -rq linux windows | head -3 | tr '\n' ' ')")
  if [ ${#problems[@]} -gt 0 ]; then
    failures=$((failures + 1))
    echo "FAIL: $description: ${problems[*]}"
    diff <(cat linux.out linux.err) <(cat windows.out windows.err) | head -8
  else
    echo "ok: $description"
  fi
}

for variant in inputs/variants/seed-*.bmp; do
  name=${variant#inputs/}
  row "convert $name" convert "$name" converted.bmp
done
variants=()
for variant in inputs/variants/seed-*.bmp; do variants+=("${variant#inputs/}"); done
row "info of every variant" info "${variants[@]}"
row "convert from standard input to standard output" "<variants/seed-0.bmp" convert - -
row "info of standard input" "<skin.bmp" info -
row "split" split skin.bmp parts
row "split with plain names" split skin.bmp parts --plain-names
row "split into new folders" split skin.bmp "new/$unicode/parts"
row "split into a folder below a file" split skin.bmp notes.bmp/parts
row "compose from BMP and PNG icons" compose out.bmp icon.bmp "${pngs[1]#inputs/}" "${pngs[0]#inputs/}" --matte 203040
row "compose, a PNG of the wrong size" compose out.bmp icon.bmp "${pngs[2]#inputs/}"
row "compose, strict" compose out.bmp icon.bmp --strict
row "flatten with a threshold" flatten "${pngs[1]#inputs/}" flat.bmp --threshold 200
row "flatten, scaled" flatten "${pngs[2]#inputs/}" flat.bmp --scale
row "compose a skin source" compose --source made.png icon.bmp "${pngs[1]#inputs/}" --threshold 90
row "info of a skin source" info source.png
row "flatten a skin source with the settings it keeps" flatten source.png flat.bmp
row "split a skin source" split source.png parts
row "check" check skin.bmp
row "check, quiet" check --quiet skin.bmp
row "defringe" defringe skin.bmp mended.bmp --snap-near-key
row "preview" preview skin.bmp preview.png --background dark --scale 2
row "a Unicode folder" convert "$unicode/skin.bmp" "$unicode/copy.bmp"
row "a Unicode name in a message" info "$unicode/skin.bmp" "$unicode/missing.bmp"
row "a missing file" info missing.bmp
row "a missing folder" convert skin.bmp no/such/folder/out.bmp
row "a folder in place of a file" convert variants out.bmp
row "not a picture" info notes.bmp
row "an icon of the wrong size" compose out.bmp variants/seed-0.bmp
row "an unknown command" frobnicate
row "no command" 
row "a bad option value" flatten icon.bmp out.bmp --matte GGGGGG
row "help" --help
row "version" --version

echo "$rows calls, $failures differ"
[ "$failures" -eq 0 ]
