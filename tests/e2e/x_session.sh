# Sourced by the end-to-end scripts: starts Xvfb on a free display (its pid in $xvfb), gives the
# waits and the file-dialog answer, and end_session for the caller's exit trap.
# Usage: start_x WORK_DIR SCREEN_SIZE

start_x() {
  # Xvfb picks a free display and tells us its number. Without -noreset it resets when its last
  # client leaves, and a program that connects meanwhile finds no display.
  exec {display_fd}<> <(:)
  Xvfb -displayfd "$display_fd" -screen 0 "$2x24" -nolisten tcp -noreset >"$1/xvfb.log" 2>&1 &
  xvfb=$!
  read -r -t 20 number <&"$display_fd"
  export DISPLAY=":$number"
  unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME
  # The editors of a session keep their recovery files there, and find none of another's.
  export XDG_DATA_HOME="$1/data"
}

window_shown() {
  xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

# Waits (up to 30 seconds, for slow machines) for a visible window whose title matches, and prints
# its id.
wait_for_window() {
  for _ in $(seq 300); do
    local id
    id=$(window_shown "$1") || true
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  echo "no window titled '$1' appeared" >&2
  return 1
}

# Runs COMMAND... every tenth of a second until it succeeds, TENTHS times at the most; fails after
# that, saying WHY unless WHY is empty.
poll() {
  local tenths=$1 why=$2
  shift 2
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  [ -z "$why" ] || echo "$why" >&2
  return 1
}

no_window_shown() { [ -z "$(window_shown "$1")" ]; }

# Waits (up to 30 seconds) until no visible window's title matches.
wait_for_window_gone() {
  poll 300 "the window titled '$1' is still open" no_window_shown "$1"
}

# Waits (up to 30 seconds) for a file to be written.
wait_for_file() {
  poll 300 "$1 was not written" test -s "$1"
}

# Sends KEY to WINDOW once it has the focus; what the key does, the caller waits for.
press() {
  xdotool windowfocus --sync "$1"
  xdotool key "$2"
}

# The window's picture, as a hash to tell one picture from another; one that cannot be taken (a
# window X does not show) hashes as nothing, and never changes.
window_hash() {
  { import -window "$1" rgb:- 2>/dev/null || true; } | md5sum | cut -d' ' -f1
}

# Waits (up to TENTHS tenths of a second, 300 unless given) until WINDOW shows another picture
# than the one HASH is of. A menu shown over it counts: the picture is what the screen shows there.
wait_for_redraw() {
  local why="the window did not change"
  [ -z "${3:-}" ] || why=
  poll "${3:-300}" "$why" hash_is_not "$1" "$2"
}

hash_is_not() { [ "$(window_hash "$1")" != "$2" ]; }

# Waits (up to 30 seconds) until WINDOW shows the same picture twice running: it has drawn what it
# had to, as a screenshot wants.
wait_until_still() {
  local last now
  last=$(window_hash "$1")
  for _ in $(seq 300); do
    sleep 0.1
    now=$(window_hash "$1")
    [ "$now" = "$last" ] && return 0
    last=$now
  done
  echo "the window kept changing" >&2
  return 1
}

# What tells one version of a file from the next: a safe save puts a new file in its place.
file_stamp() {
  stat -c '%i %s %Y' "$1" 2>/dev/null || echo none
}

# Waits (up to 30 seconds) until FILE is another file than the one STAMP is of.
wait_for_rewrite() {
  poll 300 "$1 was not written again" stamp_is_not "$1" "$2"
}

stamp_is_not() { [ "$(file_stamp "$1")" != "$2" ]; }

# Waits (up to 30 seconds) until WINDOW has the keyboard, asking for it each time.
wait_for_focus() {
  poll 300 "the window did not take the focus" takes_focus "$1"
}

takes_focus() {
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
  xdotool windowfocus "$1" 2>/dev/null || true
  return 1
}

# Opens the window titled TITLE through a menu and prints its id: the rest of the arguments are
# the xdotool command that opens the menu in WINDOW, then ITEM_KEY picks the item. A menu that
# opens late misses the item's key, so up to three tries.
open_from_menu() {
  local window=$1 title=$2 item_key=$3
  shift 3
  for _ in 1 2 3; do
    xdotool windowfocus --sync "$window"
    local before
    before=$(window_hash "$window")
    xdotool "$@"
    # The menu shows over the window; one that does not within two seconds gets the key anyway.
    wait_for_redraw "$window" "$before" 20 || true
    xdotool key "$item_key"
    for _ in $(seq 50); do
      [ -n "$(window_shown "$title")" ] && { wait_for_window "$title"; return 0; }
      sleep 0.1
    done
    xdotool key Escape Escape
  done
  echo "the menu did not open '$title'" >&2
  return 1
}

# Answers the file dialog titled TITLE with NAME, or without NAME with the name it offers. On a
# loaded machine the name field's completer can open its list late and take the first Return for
# itself, so a dialog still open after that gets a second one.
answer_file_dialog() {
  local dialog
  dialog=$(wait_for_window "$1")
  wait_for_focus "$dialog"
  if [ -n "${2:-}" ]; then
    xdotool key ctrl+a
    xdotool type --delay 20 "$2"
  fi
  wait_until_still "$dialog"
  xdotool key Return
  for _ in $(seq 20); do
    [ -z "$(window_shown "$1")" ] && return 0
    sleep 0.1
  done
  if xdotool windowfocus --sync "$dialog" 2>/dev/null; then xdotool key Return; fi
  wait_for_window_gone "$1"
}

# Stops the editor ($app) and Xvfb where they were started, and removes the work folder ($work).
# A failed run first leaves what shows why: the editor's output, the open windows and a picture
# of the screen ($failure_picture).
end_session() {
  local status=$?
  if [ "$status" -ne 0 ] && [ -n "${DISPLAY:-}" ] && [ -n "${xvfb:-}" ]; then
    echo "open windows:" >&2
    xdotool search --onlyvisible --name . getwindowname %@ >&2 2>/dev/null || true
    [ -f "$work/editor.log" ] && { echo "the editor said:" >&2; cat "$work/editor.log" >&2; }
    [ -n "${failure_picture:-}" ] && import -window root "$failure_picture" 2>/dev/null &&
      echo "the screen at the failure: $failure_picture" >&2
  fi
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
