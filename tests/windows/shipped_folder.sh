# Sourced by the tests of what a Windows user downloads: a bare Wine prefix, with no path to the
# build's DLLs, so that what the programs need must be in their folder; and the build installed
# into BUILD/shipped-NAME, exactly the folder the zip holds.

# make_bare_prefix WORK: a new prefix in WORK/prefix, as $WINEPREFIX, with its server running.
make_bare_prefix() {
  export WINEPREFIX="$1/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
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

# ship_and_make_prefix BUILD NAME [WORK]: the shipped folder and a bare prefix; then $shipped,
# $WINEPREFIX and $work (a new folder unless given) are set.
ship_and_make_prefix() {
  local build=$1 name=$2
  shipped="$build/shipped-$name"
  rm -rf "$shipped"
  cmake --install "$build" --prefix "$shipped" >/dev/null
  work=${3:-$(mktemp -d)}
  make_bare_prefix "$work"
}

end_prefix() {
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}

# The exit trap of a test on Xvfb (x_session.sh): the prefix's server first, while its folder is
# there to name it, then end_session with the test's status.
end_wine_session() {
  local status=$?
  set +e
  wineserver -k 2>/dev/null
  (exit "$status")
  end_session  # which reads the status from $?
}
