# Shared by the tests that drive the program in a real window under Xvfb.
# The sourcing script sets `test_title` (how its messages name it) and
# `work` (its temporary folder), and defines `cleanup` for its own processes;
# `xvfb_pid` is kept here.

readonly x_skipped=77  # CTest's SKIP_RETURN_CODE for these tests
xvfb_pid=""

# Skips the test (fails it in CI, where it must run).
skip_or_fail() {
  if [ "${CI:-}" = true ]; then
    echo "FAIL: $1 (the $test_title must run in CI)"
    exit 1
  fi
  echo "SKIPPED: $1; the $test_title did not run"
  exit "$x_skipped"
}

# Xvfb, xdotool and the X11 helper tool ($1) must be there.
require_x_tools() {
  command -v Xvfb >/dev/null || skip_or_fail "Xvfb is not installed (Debian package xvfb)"
  command -v xdotool >/dev/null || skip_or_fail "xdotool is not installed"
  [ -n "$1" ] && [ -x "$1" ] || skip_or_fail "window_tool was not built (X11 or XTEST development files missing)"
}

fail() {
  echo "FAIL: $*"
  [ -s "$work/window.err" ] && { echo "--- the window's standard error:"; cat "$work/window.err"; }
  exit 1
}

# The bundled catalogue from source folder $1 into folder $2 (the program
# reads and prints in its current directory).
copy_catalogue() {
  cp "$1"/data/CAELOMAP.DAT "$1"/data/CAELOMAP.NAM "$1"/data/CAELOMAP.CON \
     "$1"/data/CAELOMAP.LIN "$1"/data/CAELOMAP.DES "$2"/
}

# Starts Xvfb with a screen of the given geometry (stopping the one before);
# Xvfb picks a free display itself and names it once it accepts clients.
start_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n 1 "$work/display")"
  export SDL_VIDEODRIVER=x11
  unset WAYLAND_DISPLAY
}

# Waits for the program started as $window_pid to show its window, sets
# `window` to its id and gives it the focus.
wait_for_window() {
  window=""
  local deadline=$((SECONDS + 20))
  while [ -z "$window" ]; do
    kill -0 "$window_pid" 2>/dev/null || fail "the program ended before its window opened"
    [ "$SECONDS" -lt "$deadline" ] || fail "the window did not open"
    sleep 0.1
    window=$(xdotool search --onlyvisible --name '^CAELOMAP$' 2>/dev/null | head -n 1) || true
  done
  xdotool windowfocus --sync "$window"
}
