#!/usr/bin/env bash
# The real program in a real window, driven as a person would: under Xvfb,
# with keys and clicks from xdotool. After each step the window's picture,
# scaled back to 640 x 350, must be the picture the headless backend gives for
# the same keys. Also: the idle program rests (under 2 % of one core), the
# help prompt blinks at a readable pace, automatic motion shows its steps,
# the picture follows the window through a resize, the beep sounds, and
# closing the window ends the program with status 0.
#
# Usage: run.sh CAELOMAP WINDOW_TOOL SOURCE_DIR
# Without Xvfb or xdotool the test is skipped (and passes), except in CI.
# Set CAELOMAP_WINDOW_KEEP=DIR to keep the screenshots and logs in DIR.
set -euo pipefail

program=${1:?usage: run.sh CAELOMAP WINDOW_TOOL SOURCE_DIR}
tool=${2:-}
source_dir=${3:?usage: run.sh CAELOMAP WINDOW_TOOL SOURCE_DIR}
program=$(realpath "$program")
[ -z "$tool" ] || tool=$(realpath "$tool")

readonly screen_geometry=1280x1024x24
readonly idle_seconds=5
readonly idle_limit_percent=2
readonly picture_timeout=15
readonly exit_timeout=10
readonly watch_seconds=3
readonly audio_rate=44100

skip_or_fail() {
  if [ "${CI:-}" = true ]; then
    echo "FAIL: $1 (the window test must run in CI)"
    exit 1
  fi
  echo "SKIPPED: $1; the real-window test did not run"
  exit 0
}

command -v Xvfb >/dev/null || skip_or_fail "Xvfb is not installed (Debian package xvfb)"
command -v xdotool >/dev/null || skip_or_fail "xdotool is not installed"
[ -n "$tool" ] && [ -x "$tool" ] || skip_or_fail "window_tool was not built (X11 development files missing)"

work=$(mktemp -d "${TMPDIR:-/tmp}/caelomap-window.XXXXXX")
catalogue="$work/catalogue"
mkdir "$catalogue"
xvfb_pid=""
window_pid=""

cleanup() {
  [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  if [ -n "${CAELOMAP_WINDOW_KEEP:-}" ]; then
    mkdir -p "$CAELOMAP_WINDOW_KEEP"
    cp -r "$work"/. "$CAELOMAP_WINDOW_KEEP"/
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [ -s "$work/window.err" ] && { echo "--- the window's standard error:"; cat "$work/window.err"; }
  exit 1
}

# The bundled catalogue, in a folder of its own (the program reads and
# prints in its current directory).
cp "$source_dir"/data/CAELOMAP.DAT "$source_dir"/data/CAELOMAP.NAM \
   "$source_dir"/data/CAELOMAP.CON "$source_dir"/data/CAELOMAP.LIN "$catalogue"/

# Xvfb picks a free display itself and names it once it accepts clients.
Xvfb -displayfd 3 -screen 0 "$screen_geometry" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"
export SDL_VIDEODRIVER=x11
unset WAYLAND_DISPLAY

# --- Helpers ----------------------------------------------------------------

# Starts the program in its window, with the environment settings given.
start_window() {
  # Sanitizer builds: the X, sound and graphics libraries under the window
  # keep memory to the end (some in libraries already unloaded), so the
  # leak check is left to the headless runs.
  (cd "$catalogue" && exec env "$@" ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$program") \
    >"$work/window.out" 2>>"$work/window.err" &
  window_pid=$!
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

# The headless picture (and state) after the key script $2, named $1.
headless() {
  printf '%s\n' "$2" >"$work/$1.keys"
  (cd "$catalogue" && "$program" --headless --mouse --keys "$work/$1.keys" \
      --screenshot "$work/$1.headless.png" --state "$work/$1.json") ||
    fail "the headless run of '$2' failed"
}

# The key script of the steps sent to the window so far. Each step is
# followed by idle polls, as in the window, where the next key comes only
# once the picture is complete: a grid polls the keyboard before each circle
# and would swallow a key that came too early.
readonly settle="idle 200"
keys=$settle
step() { keys="$keys $1 $settle"; }

# Waits until the window shows what the headless backend shows for the key
# script $2.
expect_picture() {
  local name=$1 script=$2 limit=${3:-$picture_timeout}
  headless "$name" "$script"
  local deadline=$((SECONDS + limit))
  while :; do
    kill -0 "$window_pid" 2>/dev/null || fail "$name: the program ended unexpectedly"
    "$tool" shot "$window" "$work/$name.window.png" || fail "$name: cannot take a screenshot"
    if "$tool" compare "$work/$name.window.png" "$work/$name.headless.png" >"$work/$name.compare"; then
      echo "ok: $name: $(cat "$work/$name.compare")"
      return 0
    fi
    [ "$SECONDS" -lt "$deadline" ] || fail "$name ($script): the window differs: $(cat "$work/$name.compare")"
    sleep 0.1
  done
}

# Clicks the window where it shows pixel ($1, $2).
click_pixel() {
  local point
  point=$("$tool" point "$window" "$1" "$2")
  # shellcheck disable=SC2086
  xdotool mousemove --window "$window" $point click 1
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Waits for the window's program to end and checks its status.
expect_exit() {
  local deadline=$((SECONDS + exit_timeout))
  while kill -0 "$window_pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$1: the program did not end"
    sleep 0.1
  done
  local status=0
  wait "$window_pid" || status=$?
  window_pid=""
  [ "$status" -eq 0 ] || fail "$1: the program ended with status $status"
  echo "ok: $1 ends the program with status 0"
}

# A star of the chart to click on: the brightest one well inside the chart.
star_pixel() {
  sed -n 's/.*"magCode": \([0-9-]*\).*"x": \([0-9]*\), "y": \([0-9]*\)}.*/\1 \2 \3/p' "$1" |
    awk '$2 >= 40 && $2 <= 600 && $3 >= 30 && $3 <= 300' | sort -n | head -n 1 | cut -d' ' -f2,3
}

# --- A session of commands --------------------------------------------------

start_window
expect_picture first-chart "$keys" 30

# The chart waits for input: the process must rest.
ticks_per_second=$(getconf CLK_TCK)
before=$(cpu_ticks "$window_pid")
start_ns=$(date +%s%N)
sleep "$idle_seconds"
after=$(cpu_ticks "$window_pid")
elapsed_ms=$(( ($(date +%s%N) - start_ns) / 1000000 ))
idle_permille=$(( (after - before) * 1000 * 1000 / ticks_per_second / elapsed_ms ))
echo "idle: $((after - before)) ticks of 1/$ticks_per_second s in ${elapsed_ms} ms = $((idle_permille / 10)).$((idle_permille % 10)) % of one core"
[ "$idle_permille" -lt $((idle_limit_percent * 10)) ] || fail "the idle program uses ${idle_permille} per mille of a core"

xdotool key F9
xdotool type ORI
step "F9 ORI"
expect_picture constellation "$keys"

xdotool type S
step "S"
expect_picture identify "$keys"

read -r star_x star_y <<<"$(star_pixel "$work/identify.json")"
[ -n "${star_x:-}" ] || fail "no star on the chart to click on"
click_pixel "$star_x" "$star_y"
step "click $star_x $star_y"
expect_picture click "$keys"

# The help: its prompt appears after 3000 polls and blinks.
xdotool key F1
expect_picture help "$keys F1 idle 3000"
read -r _ changes _ _ _ _ _ _ _ interval < <("$tool" watch "$window" "$watch_seconds" 0 336 200 349)
echo "help prompt: $changes changes in $watch_seconds s, $interval s apart"
awk -v t="$interval" 'BEGIN { exit !(t >= 0.2 && t <= 1.0) }' ||
  fail "the help prompt changes every $interval s (wanted 0.2 to 1 s)"
xdotool type x
step "F1 x"
expect_picture help-left "$keys"

xdotool key F4
step "F4"
expect_picture grid "$keys"

# Automatic motion: each step is a page of its own.
xdotool type M
read -r _ changes _ _ _ _ _ per_second _ _ < <("$tool" watch "$window" "$watch_seconds")
xdotool key space
echo "automatic motion with the grid: $changes pictures in $watch_seconds s = $per_second steps per second"
[ "$changes" -gt "$watch_seconds" ] || fail "automatic motion showed only $changes pictures in $watch_seconds s"

xdotool type Q
expect_exit "Q"

# --- The window itself ------------------------------------------------------

# This time the sound goes to a file, 16-bit mono samples in real time.
start_window SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw"
keys=$settle
expect_picture first-chart-again "$keys" 30

# A window of another shape: the picture stays 4:3 between black bars (at
# twice the size or more, so that the middle of every emulated pixel shows
# its colour unblended).
readonly other_shape=1280x984
xdotool windowsize --sync "$window" "${other_shape%x*}" "${other_shape#*x}"
expect_picture resized "$keys"

# Alt-Enter switches to full screen and back (Xvfb without a window manager
# does not carry out the full screen itself); the window must come back at
# its size, and Alt-Enter must not reach the program as Enter.
xdotool key alt+Return
sleep 0.5
xdotool key alt+Return
sleep 0.5
size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$size" = "$other_shape" ] || fail "after full screen and back the window is $size, not $other_shape"
expect_picture after-full-screen "$keys"

# Cursor keys and Delete, and Ctrl-F1, which stands for Alt-F1 (restart).
xdotool key Right
step "Right"
expect_picture right "$keys"
xdotool key Next
step "PgDn"
expect_picture zoom-out "$keys"
xdotool key Delete
step "Del"
expect_picture magnitudes "$keys"
# The find key, Ctrl-F, and "/" with a name typed.
xdotool key ctrl+f
xdotool type vega
xdotool key Return
step "Ctrl-F vega Enter"
expect_picture find-ctrl-f "$keys"
xdotool type "/betelgeuse"
xdotool key Return
step "/ betelgeuse Enter"
expect_picture find-slash "$keys"
xdotool key ctrl+F1
step "Alt-F1"
expect_picture restart "$keys"

sleep 0.5  # the restart's beep plays out
"$tool" close "$window"
expect_exit "closing the window"

# The first chart and the restart each beep: a square wave of about 800 Hz
# for about a sixth of a second.
"$tool" tones "$work/sound.raw" "$audio_rate" >"$work/tones"
sed 's/^/sound: /' "$work/tones"
awk '/^tone / { n++; if (!($2 >= 0.1 && $2 <= 0.25 && $4 >= 700 && $4 <= 900)) bad++ }
     END { exit !(n >= 1 && bad == 0) }' "$work/tones" || fail "the beeps are not short 800 Hz tones"

echo "PASS"
