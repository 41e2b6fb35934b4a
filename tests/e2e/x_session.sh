# Sourced by the end-to-end scripts: starts Xvfb on a free display (its pid in $xvfb), gives
# wait_for_window, and end_session for the caller's exit trap. Usage: start_x WORK_DIR SCREEN_SIZE

start_x() {
  # Xvfb picks a free display and tells us its number.
  exec {display_fd}<> <(:)
  Xvfb -displayfd "$display_fd" -screen 0 "$2x24" -nolisten tcp >"$1/xvfb.log" 2>&1 &
  xvfb=$!
  read -r -t 20 number <&"$display_fd"
  export DISPLAY=":$number"
  unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME
}

# Waits (up to 30 seconds, for slow machines) for a visible window whose title matches, and prints
# its id.
wait_for_window() {
  for _ in $(seq 300); do
    local id
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  echo "no window titled '$1' appeared" >&2
  return 1
}

# Stops the editor ($app) and Xvfb where they were started, and removes the work folder ($work).
end_session() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
