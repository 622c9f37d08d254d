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

. "$(dirname "$0")/comun.bash"

shoot() { # which file
  foto_pantalla "$SHOT" 2 "$OUT/$2" "$1" "$LOG"
}

shoot log ovrelmon-log.png
shoot help ovrelmon-help.png
shoot about ovrelmon-about.png
