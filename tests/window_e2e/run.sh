#!/usr/bin/env bash
# The real program in a real window, driven as a person would: under Xvfb,
# with keys and clicks from xdotool. After each step the window's picture,
# scaled back to 640 x 350, must be the picture the headless backend gives for
# the same keys. Also: the idle program rests (under 2 % of one core), the
# help prompt blinks at a readable pace, automatic motion shows its steps,
# the picture follows the window through a resize, the beep sounds, and
# closing the window ends the program with status 0. The window opens at the
# largest whole multiple of 640 x 480 that fits the screen (two screen sizes),
# every emulated column and row fills the same number of window pixels give
# or take one (at 960 x 720 and 1280 x 960), Ctrl-F5 saves the picture as a
# PNG, a key changes the picture within a refresh (also when keys come faster
# than a refresh apart), and the installed program opens its window too.
#
# Usage: run.sh CAELOMAP WINDOW_TOOL SOURCE_DIR [BUILD_KIND]
# BUILD_KIND "sanitized" (a Debug build under the sanitizers, several times
# slower at drawing) reports the key-to-frame time and the idle figure without
# holding them to their limits. Without Xvfb or xdotool the test reports itself
# skipped (exit status 77), except in CI, where it fails.
# Set CAELOMAP_WINDOW_KEEP=DIR to keep the screenshots and logs in DIR.
set -euo pipefail

program=${1:?usage: run.sh CAELOMAP WINDOW_TOOL SOURCE_DIR}
tool=${2:-}
source_dir=${3:?usage: run.sh CAELOMAP WINDOW_TOOL SOURCE_DIR}
program=$(realpath "$program")
[ -z "$tool" ] || tool=$(realpath "$tool")
build_kind=${4:-optimised}

readonly screen_geometry=1280x1024x24
readonly opening_size=1280x960        # the largest multiple of 640 x 480 on it
readonly small_screen_geometry=1024x768x24
readonly small_opening_size=640x480
readonly latency_rounds=15
readonly latency_limit_ms=17          # one refresh at 60 Hz
readonly pair_rounds=10
readonly pair_interval_ms=5           # the second key well within the first one's refresh
readonly run_keys=20                  # even, so that DRAW mode ends as it began
readonly run_interval_ms=20           # a little over one refresh
readonly idle_seconds=5
readonly idle_limit_percent=2
readonly picture_timeout=15
readonly exit_timeout=10
readonly watch_seconds=3
readonly audio_rate=44100

readonly test_title="real-window test"
# shellcheck source=../support/x_session.sh
. "$source_dir/tests/support/x_session.sh"
require_x_tools "$tool"

work=$(mktemp -d "${TMPDIR:-/tmp}/caelomap-window.XXXXXX")
catalogue="$work/catalogue"
mkdir "$catalogue"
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

copy_catalogue "$source_dir" "$catalogue"
start_xvfb "$screen_geometry"

# --- Helpers ----------------------------------------------------------------

# Starts the program ($run_program, normally the one under test) in its
# window, with the environment settings given.
run_program=$program
start_window() {
  # Sanitizer builds: the X, sound and graphics libraries under the window
  # keep memory to the end (some in libraries already unloaded), so the
  # leak check is left to the headless runs.
  (cd "$catalogue" && exec env "$@" ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$run_program") \
    >"$work/window.out" 2>>"$work/window.err" &
  window_pid=$!
  wait_for_window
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

# The status line of the headless run named $1 begins with $2: the window's
# picture equals that run's, so this is what the window shows.
expect_status_line() {
  (cd "$catalogue" && "$program" --headless --mouse --keys "$work/$1.keys" --text "$work/$1.txt") ||
    fail "the headless run of $1 failed"
  local line
  line=$(sed -n 43p "$work/$1.txt")
  [ "${line#"$2"}" != "$line" ] || fail "$1: the status line is '$line', not '$2...'"
  echo "ok: $1: $line"
}

# Clicks the window where it shows pixel ($1, $2).
click_pixel() {
  local point
  point=$("$tool" point "$window" "$1" "$2")
  # shellcheck disable=SC2086
  xdotool mousemove --window "$window" $point click 1
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

window_size() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }

# Every emulated column and row fills the same number of window pixels, give
# or take one, with at most one blended pixel between two, at size $1; the
# picture is the headless one named $2.
expect_even_pixels() {
  xdotool windowsize --sync "$window" "${1%x*}" "${1#*x}"
  local deadline=$((SECONDS + picture_timeout))
  while ! "$tool" runs "$window" "$work/$2.headless.png" >"$work/runs-$1"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "at $1 the pixels are uneven: $(cat "$work/runs-$1")"
    sleep 0.2
  done
  echo "ok: sharp at $1: $(cat "$work/runs-$1")"
}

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

# Reports the key-to-frame times ("latency N ms" lines) in file $2 as $1, and
# holds their median to one refresh, except in the sanitized build.
expect_latencies() {
  local median
  median=$(awk '{ print $2 }' "$2" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  echo "$1: median $median ms of $(wc -l <"$2") (all: $(awk '{ printf "%s ", $2 }' "$2"))"
  if [ "$build_kind" != sanitized ]; then
    awk -v m="$median" -v limit="$latency_limit_ms" 'BEGIN { exit !(m <= limit) }' ||
      fail "$1: a median $median ms (wanted within $latency_limit_ms ms)"
  fi
}

# A star of the chart to click on: the brightest one well inside the chart.
star_pixel() {
  sed -n 's/.*"magCode": \([0-9-]*\).*"x": \([0-9]*\), "y": \([0-9]*\)}.*/\1 \2 \3/p' "$1" |
    awk '$2 >= 40 && $2 <= 600 && $3 >= 30 && $3 <= 300' | sort -n | head -n 1 | cut -d' ' -f2,3
}

# --- A session of commands --------------------------------------------------

start_window
size=$(window_size)
[ "$size" = "$opening_size" ] || fail "on a ${screen_geometry%x*} screen the window opens at $size, not $opening_size"
echo "ok: on a ${screen_geometry%x*} screen the window opens at $size"
expect_picture first-chart "$keys" 30

# A key changes the picture within a refresh: F6 switches DRAW mode, which
# its field on the status row shows. The time runs from the moment the X
# server takes the press (xdotool pauses 12 ms after a key before it ends).
: >"$work/latencies"
for _ in $(seq "$latency_rounds"); do
  "$tool" burst "$window" F6 1 0 0 336 639 343 >>"$work/latencies" ||
    fail "F6 did not change the status row: $(tail -n 1 "$work/latencies")"
  sleep 0.1
done
expect_latencies "key to changed frame" "$work/latencies"
if [ $((latency_rounds % 2)) -eq 1 ]; then
  xdotool key F6  # back to the mode the session started in
fi
sleep 0.1

# Keys that come quickly, each timed to the first frame that shows it. Two
# presses 5 ms apart: the first is shown at once, the second at the next
# refresh, when the rest of the first one's frame period is over; a rest of
# the idle program must not hold it back. Then a run of presses a little more
# than a refresh apart, each shown at once in a frame of its own. Every round
# has an even number of presses, so DRAW mode ends as it began.
: >"$work/pair-first"
: >"$work/pair-second"
: >"$work/pair-intervals"
for _ in $(seq "$pair_rounds"); do
  "$tool" burst "$window" F6 2 "$pair_interval_ms" 0 336 639 343 >"$work/pair" ||
    fail "two F6 presses $pair_interval_ms ms apart: $(tr '\n' ' ' <"$work/pair")"
  sed -n 1p "$work/pair" >>"$work/pair-first"
  sed -n 2p "$work/pair" >>"$work/pair-second"
  sed -n 's/^intervals \([0-9.]*\) .*/\1/p' "$work/pair" >>"$work/pair-intervals"
  sleep 0.1
done
echo "two keys $pair_interval_ms ms apart, sent $(sort -n "$work/pair-intervals" | sed -n '1p;$p' | paste -sd-) ms apart:"
expect_latencies "  the first key to its frame" "$work/pair-first"
expect_latencies "  the second key to its frame" "$work/pair-second"
"$tool" burst "$window" F6 "$run_keys" "$run_interval_ms" 0 336 639 343 >"$work/run" ||
  fail "F6 pressed $run_keys times $run_interval_ms ms apart: $(tr '\n' ' ' <"$work/run")"
grep '^latency' "$work/run" >"$work/run-latencies"
echo "$run_keys keys $run_interval_ms ms apart, sent $(sed -n 's/^intervals \(.*\) \(.*\) ms/\1-\2/p' "$work/run") ms apart:"
expect_latencies "  each key to its frame" "$work/run-latencies"

# The chart waits for input: the process must rest.
ticks_per_second=$(getconf CLK_TCK)
before=$(cpu_ticks "$window_pid")
start_ns=$(date +%s%N)
sleep "$idle_seconds"
after=$(cpu_ticks "$window_pid")
elapsed_ms=$(( ($(date +%s%N) - start_ns) / 1000000 ))
idle_permille=$(( (after - before) * 1000 * 1000 / ticks_per_second / elapsed_ms ))
echo "idle: $((after - before)) ticks of 1/$ticks_per_second s in ${elapsed_ms} ms = $((idle_permille / 10)).$((idle_permille % 10)) % of one core"
# A sanitized build's own bookkeeping shows in the idle figure: reported there,
# held to the limit in the optimised build.
if [ "$build_kind" != sanitized ]; then
  [ "$idle_permille" -lt $((idle_limit_percent * 10)) ] ||
    fail "the idle program uses ${idle_permille} per mille of a core"
fi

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

# Ctrl-F5 saves what the window shows as a 1280 x 960 PNG in the current
# folder, which shows the headless picture in the middle of every emulated
# pixel; the title (and the status row) says so for three seconds, and
# standard error too; the saved picture is untouched.
xdotool key ctrl+F5
deadline=$((SECONDS + picture_timeout))
until title=$(xdotool getwindowname "$window") && [ "$title" != CAELOMAP ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "after Ctrl-F5 the title stays CAELOMAP"
  sleep 0.1
done
saved=$(ls "$catalogue"/caelomap-*.png 2>/dev/null) || fail "Ctrl-F5 saved no picture (title '$title')"
[ "$(printf '%s\n' "$saved" | wc -l)" -eq 1 ] || fail "Ctrl-F5 saved more than one file: $saved"
case $(basename "$saved") in
  caelomap-[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]-[0-9][0-9][0-9][0-9][0-9][0-9].png) ;;
  *) fail "Ctrl-F5 saved $(basename "$saved")" ;;
esac
[ "$title" = "Saved $(basename "$saved")" ] || fail "after Ctrl-F5 the title is '$title'"
grep -qF "caelomap: Saved $(basename "$saved")" "$work/window.err" ||
  fail "Ctrl-F5 said nothing on standard error"
"$tool" sample "$saved" "$work/ctrl-f5.png" || fail "Ctrl-F5's picture cannot be read"
"$tool" compare "$work/ctrl-f5.png" "$work/first-chart-again.headless.png" >"$work/ctrl-f5.compare" ||
  fail "Ctrl-F5's picture differs from the headless one: $(cat "$work/ctrl-f5.compare")"
echo "ok: Ctrl-F5 saved $(basename "$saved"): $(cat "$work/ctrl-f5.compare"); title '$title'"
expect_picture after-ctrl-f5 "$keys"
sleep 3.5
title=$(xdotool getwindowname "$window")
[ "$title" = CAELOMAP ] || fail "3.5 s after Ctrl-F5 the title is '$title'"
mv "$saved" "$work/"

# Sharp at every size: at 960 x 720 each column is one and a half window
# pixels and each row about two; at 1280 x 960 each column two.
expect_even_pixels 960x720 first-chart-again
expect_even_pixels 1280x960 first-chart-again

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
# Greek letters that code page 437 lacks reach the search as themselves (SDL's
# text input): beta is Rigel, omicron with the superscript two is omicron2 Eri.
# xdotool binds a spare key code for each such letter and takes it back right
# after the release: the delay keeps it bound until a slow (sanitized) build
# has read the press.
xdotool type --delay 300 "/β Ori"
xdotool key Return
step '/ "β Ori" Enter'
expect_picture find-beta "$keys"
expect_status_line find-beta "BETORI Rigel "
xdotool type --delay 300 "/ο² Eri"
xdotool key Return
step '/ "ο² Eri" Enter'
expect_picture find-omicron2 "$keys"
expect_status_line find-omicron2 "040ERI Keid "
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

# The installed program finds its window module where it was installed.
build_dir=$(dirname "$program")
cmake --install "$build_dir" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$work/install.log")"
run_program="$work/prefix/bin/caelomap"
start_window
keys=$settle
expect_picture installed-first-chart "$keys" 30
"$tool" close "$window"
expect_exit "closing the installed program's window"

# On a smaller screen the window opens at a smaller whole multiple.
start_xvfb "$small_screen_geometry"
run_program=$program
start_window
size=$(window_size)
[ "$size" = "$small_opening_size" ] ||
  fail "on a ${small_screen_geometry%x*} screen the window opens at $size, not $small_opening_size"
echo "ok: on a ${small_screen_geometry%x*} screen the window opens at $size"
"$tool" close "$window"
expect_exit "closing the window on the smaller screen"

echo "PASS"
