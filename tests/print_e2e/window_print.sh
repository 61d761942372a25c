#!/usr/bin/env bash
# P in the real window under Xvfb, with an lp that takes the job and never
# exits. While the transfer runs the window stays alive; closing it, or
# SIGTERM, ends the program within a second, stops lp and removes the
# temporary files; a short --print-timeout gives the transfer up while the
# window goes on, and the status row says the printer is not available.
#
# Usage: window_print.sh CAELOMAP WINDOW_TOOL SOURCE_DIR
# Without Xvfb, xdotool or the window tool the test is skipped (exit 77),
# except in CI, where it fails.
set -euo pipefail

program=$(realpath "${1:?usage: window_print.sh CAELOMAP WINDOW_TOOL SOURCE_DIR}")
tool=${2:-}
source_dir=${3:?usage: window_print.sh CAELOMAP WINDOW_TOOL SOURCE_DIR}
[ -z "$tool" ] || tool=$(realpath "$tool")

readonly end_limit_ms=1000

readonly test_title="window printing test"
# shellcheck source=../support/x_session.sh
. "$source_dir/tests/support/x_session.sh"
require_x_tools "$tool"

work=$(mktemp -d "${TMPDIR:-/tmp}/caelomap-window-print.XXXXXX")
window_pid=""
cleanup() {
  [ -n "$window_pid" ] && kill -KILL "$window_pid" 2>/dev/null || true
  [ -f "$work/lp.pid" ] && kill -KILL "$(cat "$work/lp.pid")" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/chart" "$work/bin"
copy_catalogue "$source_dir" "$work/chart"
# The stand-in lp notes its process id, takes the job and never exits.
cat >"$work/bin/lp" <<EOF
#!/bin/sh
echo \$\$ > '$work/lp.pid'
cat > /dev/null
exec sleep 1000
EOF
chmod +x "$work/bin/lp"

start_xvfb 1280x1024x24

now_ms() { date +%s%3N; }

# Starts the window with the stand-in lp first on PATH and no print system
# to ask, presses P once the first chart is up, and waits for lp to start.
start_and_print() {
  rm -f "$work/lp.pid"
  (cd "$work/chart" && exec env PATH="$work/bin:$PATH" \
      CUPS_SERVER="$work/no-scheduler.sock" \
      ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$program" "$@") \
    >"$work/window.out" 2>>"$work/window.err" &
  window_pid=$!
  wait_for_window
  # P again if the first chart was still being drawn and the key was dropped.
  local tries=0
  until [ -s "$work/lp.pid" ]; do
    [ "$tries" -lt 5 ] || fail "P did not start lp"
    tries=$((tries + 1))
    sleep 1
    xdotool key --window "$window" p
    deadline=$((SECONDS + 3))
    until [ -s "$work/lp.pid" ] || [ "$SECONDS" -ge "$deadline" ]; do sleep 0.05; done
  done
  lp_pid=$(cat "$work/lp.pid")
  sleep 0.5
  kill -0 "$window_pid" 2>/dev/null || fail "the program ended during the transfer"
  [ -e "$work/chart/CAELOMAP.T2\$" ] || fail "no printer file during the transfer"
}

# Waits at most end_limit_ms for the program to end, from $1 (ms).
expect_end_within_limit() {
  local since=$1 what=$2
  while kill -0 "$window_pid" 2>/dev/null; do
    [ $(($(now_ms) - since)) -le $((end_limit_ms * 3)) ] || fail "$what: the program did not end"
    sleep 0.02
  done
  local took=$(($(now_ms) - since))
  local status=0
  wait "$window_pid" || status=$?
  window_pid=""
  [ "$took" -le "$end_limit_ms" ] || fail "$what: the program took $took ms to end"
  [ "$status" -eq 0 ] || fail "$what: the program ended with status $status"
  echo "ok: $what ends the program in $took ms"
}

expect_transfer_cleaned_up() {
  local what=$1
  kill -0 "$lp_pid" 2>/dev/null && fail "$what: lp is still running"
  for f in 'CAELOMAP.T1$' 'CAELOMAP.T2$'; do
    [ -e "$work/chart/$f" ] && fail "$what: $f was left behind"
  done
  echo "ok: $what stops lp and removes the temporary files"
}

# --- Closing the window during the transfer -----------------------------------
start_and_print
started=$(now_ms)
"$tool" close "$window"
expect_end_within_limit "$started" "closing the window during a transfer"
expect_transfer_cleaned_up "closing the window"

# --- SIGTERM during the transfer -------------------------------------------------
start_and_print
started=$(now_ms)
kill -TERM "$window_pid"
expect_end_within_limit "$started" "SIGTERM during a transfer"
expect_transfer_cleaned_up "SIGTERM"

# --- The time limit, with the window going on ----------------------------------
start_and_print --print-timeout 1.5
deadline=$((SECONDS + 10))
while kill -0 "$lp_pid" 2>/dev/null; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the transfer was not given up after its time limit"
  sleep 0.1
done
sleep 0.3
kill -0 "$window_pid" 2>/dev/null || fail "the program ended when the transfer was given up"
expect_transfer_cleaned_up "the time limit"
# The window shows what the headless program shows after the same keys: the
# whitened chart and "Printer not available" on the status row.
(cd "$work/chart" && env PATH="$work/bin:$PATH" CUPS_SERVER="$work/no-scheduler.sock" \
    "$program" --headless --mouse --print-timeout 1.5 --keys - --screenshot "$work/given-up.headless.png" \
    <<<'idle 200 P idle 200') || fail "the headless run failed"
deadline=$((SECONDS + 10))
until "$tool" shot "$window" "$work/given-up.png" &&
      "$tool" compare "$work/given-up.png" "$work/given-up.headless.png" >"$work/compare"; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the window differs from the headless picture: $(cat "$work/compare")"
  sleep 0.1
done
echo "ok: the window shows the given-up transfer as the headless run does"
started=$(now_ms)
"$tool" close "$window"
expect_end_within_limit "$started" "closing the window after the time limit"

echo "PASS"
