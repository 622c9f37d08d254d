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

: "${DISPLAY:?run it through tools/screenshots.sh, which starts the X server}"

shoot() {
  local which=$1 file=$2
  QT_QPA_PLATFORM=xcb "$SHOT" "$which" "$LOG" >/dev/null 2>&1 &
  local pid=$!
  sleep 2
  import -window root "$OUT/$file"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$OUT/$file"
}

shoot log ovrelmon-log.png
shoot help ovrelmon-help.png
shoot about ovrelmon-about.png
