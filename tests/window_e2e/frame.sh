#!/usr/bin/env bash
# The real window under a window manager with a title bar (openbox) on a
# 2560 x 1440 screen whose usable area is the whole screen: the window opens
# at a whole multiple of 640 x 480 with its frame on the screen, carries the
# program's icon, and the mouse wheel and a drag of the left button change
# the field as the headless program does for the same gestures.
#
# Usage: frame.sh CAELOMAP WINDOW_TOOL SOURCE_DIR
# Without Xvfb, xdotool, openbox or the window tool the test is skipped
# (exit 77), except in CI, where it fails.
set -euo pipefail

program=$(realpath "${1:?usage: frame.sh CAELOMAP WINDOW_TOOL SOURCE_DIR}")
tool=${2:-}
source_dir=${3:?usage: frame.sh CAELOMAP WINDOW_TOOL SOURCE_DIR}
[ -z "$tool" ] || tool=$(realpath "$tool")

readonly screen_width=2560
readonly screen_height=1440
readonly opening_size=1280x960  # 1920 x 1440 would leave no room for the title bar
readonly picture_timeout=15

readonly test_title="window manager test"
# shellcheck source=../support/x_session.sh
. "$source_dir/tests/support/x_session.sh"
require_x_tools "$tool"
command -v openbox >/dev/null || skip_or_fail "openbox is not installed"
command -v xprop >/dev/null || skip_or_fail "xprop is not installed (Debian package x11-utils)"

work=$(mktemp -d "${TMPDIR:-/tmp}/caelomap-frame.XXXXXX")
window_pid=""
wm_pid=""
cleanup() {
  [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/chart"
copy_catalogue "$source_dir" "$work/chart"
start_xvfb "${screen_width}x${screen_height}x24"
printf '<openbox_config/>\n' >"$work/openbox.xml"
openbox --config-file "$work/openbox.xml" >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  case $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) in *"window id"*) break ;; esac
  sleep 0.05
done

(cd "$work/chart" && exec env ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$program") \
  >"$work/window.out" 2>>"$work/window.err" &
window_pid=$!
wait_for_window

# The opening size, once the window manager has told the frame.
deadline=$((SECONDS + picture_timeout))
until [ "$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')" = "$opening_size" ]; do
  [ "$SECONDS" -lt "$deadline" ] ||
    fail "the window opened at $(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'), not $opening_size"
  sleep 0.1
done
sleep 0.5  # and its place
read -r x y < <(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p')
read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
[ "$top" -gt 0 ] || fail "the window manager gave no title bar (frame $left $right $top $bottom)"
width=${opening_size%x*}
height=${opening_size#*x}
[ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] &&
  [ $((x + width + right)) -le "$screen_width" ] && [ $((y + height + bottom)) -le "$screen_height" ] ||
  fail "the window at $x,$y with frame $left $right $top $bottom leaves the screen"
echo "ok: the window opens at $opening_size at $x,$y, its frame ($left $right $top $bottom) on the screen"

icon=$(xprop -id "$window" _NET_WM_ICON)
case $icon in *"Icon (64 x 64)"*) ;; *) fail "the window has no 64 x 64 icon: ${icon:0:80}" ;; esac
echo "ok: the window shows the program's icon"

# The headless picture after the key script $2, named $1 (with the mouse).
headless() {
  printf '%s\n' "$2" >"$work/$1.keys"
  (cd "$work/chart" && "$program" --headless --mouse --keys "$work/$1.keys" \
      --screenshot "$work/$1.headless.png") || fail "the headless run of '$2' failed"
}

# Waits until the window shows what the headless program shows for $2.
expect_picture() {
  headless "$1" "$2"
  local deadline=$((SECONDS + picture_timeout))
  while :; do
    kill -0 "$window_pid" 2>/dev/null || fail "$1: the program ended unexpectedly"
    "$tool" shot "$window" "$work/$1.window.png" || fail "$1: cannot take a screenshot"
    if "$tool" compare "$work/$1.window.png" "$work/$1.headless.png" >"$work/$1.compare"; then
      echo "ok: $1: $(cat "$work/$1.compare")"
      return 0
    fi
    [ "$SECONDS" -lt "$deadline" ] || fail "$1 ($2): the window differs: $(cat "$work/$1.compare")"
    sleep 0.1
  done
}

# The gesture changed the field: the headless pictures $1 and $2 differ.
expect_changed() {
  ! "$tool" compare "$work/$1.headless.png" "$work/$2.headless.png" >/dev/null ||
    fail "$2 shows the same chart as $1"
}

# The window position that shows pixel ($1, $2).
point() { "$tool" point "$window" "$1" "$2"; }

readonly settle="idle 200"
keys="$settle"
expect_picture first-chart "$keys"

# The wheel turned away from the user over a star: that sky becomes the centre
# and the field zooms in as PgUp does.
# shellcheck disable=SC2046
xdotool mousemove --window "$window" $(point 250 120) click 4
keys="$keys wheel 250 120 1 $settle"
expect_picture wheel-in "$keys"
expect_changed first-chart wheel-in

# A drag of the left button: the sky under the press follows the pointer.
# shellcheck disable=SC2046
xdotool mousemove --window "$window" $(point 300 200) mousedown 1 \
  mousemove --window "$window" $(point 340 180) sleep 0.1 \
  mousemove --window "$window" $(point 380 160) mouseup 1
keys="$keys drag 300 200 380 160 $settle"
expect_picture drag "$keys"
expect_changed wheel-in drag

"$tool" close "$window"
status=0
wait "$window_pid" || status=$?
window_pid=""
[ "$status" -eq 0 ] || fail "closing the window: status $status"
echo "ok: closing the window ends the program"
