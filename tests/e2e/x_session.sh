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

# Waits (up to 30 seconds) until no visible window's title matches.
wait_for_window_gone() {
  for _ in $(seq 300); do
    [ -z "$(window_shown "$1")" ] && return 0
    sleep 0.1
  done
  echo "the window titled '$1' is still open" >&2
  return 1
}

# Waits (up to 30 seconds) for a file to be written.
wait_for_file() {
  for _ in $(seq 300); do [ -s "$1" ] && return 0; sleep 0.1; done
  echo "$1 was not written" >&2
  return 1
}

# Sends KEY to WINDOW and gives the program a moment to act on it.
press() {
  xdotool windowfocus --sync "$1"
  xdotool key "$2"
  sleep 0.4
}

# Opens the window titled TITLE through a menu and prints its id: the rest of the arguments are
# the xdotool command that opens the menu in WINDOW, then ITEM_KEY picks the item. A menu that
# opens late misses the item's key, so up to three tries.
open_from_menu() {
  local window=$1 title=$2 item_key=$3
  shift 3
  for _ in 1 2 3; do
    xdotool windowfocus --sync "$window"
    xdotool "$@"
    sleep 0.5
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

# Answers the file dialog titled TITLE with NAME. On a loaded machine the name field's completer
# can open its list late and take the first Return for itself, so a dialog still open after that
# gets a second one.
answer_file_dialog() {
  local dialog
  dialog=$(wait_for_window "$1")
  sleep 0.3
  xdotool windowfocus --sync "$dialog"
  xdotool key ctrl+a
  xdotool type --delay 20 "$2"
  sleep 0.3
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
