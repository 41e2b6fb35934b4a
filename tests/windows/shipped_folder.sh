# Sourced by the tests of the folder a Windows user downloads: installs the build into
# BUILD/shipped-NAME, exactly the folder the zip holds, and makes a bare Wine prefix for it, with no
# path to the build's DLLs: what the programs need must be in their folder.
# Usage: ship_and_make_prefix BUILD NAME [WORK]; then $shipped, $WINEPREFIX and $work (a new
# folder unless given) are set.
ship_and_make_prefix() {
  local build=$1 name=$2
  shipped="$build/shipped-$name"
  rm -rf "$shipped"
  cmake --install "$build" --prefix "$shipped" >/dev/null
  work=${3:-$(mktemp -d)}
  export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$WINEPREFIX"
  unset WINEPATH
  # Its output is not the test's: a server that outlived the test would hold the test's pipe.
  wineserver -p >/dev/null 2>&1 </dev/null
  wine wineboot --init >/dev/null 2>&1 || true
  wine cmd /c exit >/dev/null 2>&1 || true
  # Windows has Tahoma, the face of its dialogs; Wine has its own, which Qt finds only among the
  # system's fonts.
  cp /usr/share/wine/fonts/tahoma*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
}

end_prefix() {
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
