#!/usr/bin/env bash
# Pictures of OvrelMon's log window (over a log of 49 calls), its help window
# and its about box. Arguments: BUILD_DIR OUT_DIR.
set -euo pipefail
BUILD=$1
OUT=$2
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
SHOT="$BUILD/portmonitor/ovrelmon-logshot"
[ -x "$SHOT" ] || cmake --build "$BUILD" --target ovrelmon-logshot >/dev/null
LOG="$ROOT/portmonitor/tests/data/log_49_calls.txt"

# A display number nobody uses.
D=90
while [ -e "/tmp/.X11-unix/X$D" ] || [ -e "/tmp/.X$D-lock" ]; do D=$((D + 1)); done
Xvfb ":$D" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo -display ":$D" >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=":$D" openbox >/dev/null 2>&1 &
WM=$!
trap 'kill $WM $XVFB 2>/dev/null || true' EXIT
sleep 1

shoot() {
  local which=$1 file=$2
  DISPLAY=":$D" QT_QPA_PLATFORM=xcb "$SHOT" "$which" "$LOG" >/dev/null 2>&1 &
  local pid=$!
  sleep 2
  DISPLAY=":$D" import -window root "$OUT/$file"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$OUT/$file"
}

shoot log ovrelmon-log.png
shoot help ovrelmon-help.png
shoot about ovrelmon-about.png
