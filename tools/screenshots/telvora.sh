#!/usr/bin/env bash
# Pictures of Telvora32's main window on a temporary store seeded with the
# sample connections: at rest, and during a manual call started with Enter.
# Arguments: BUILD_DIR OUT_DIR.
set -euo pipefail
BUILD=$1
OUT=$2
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
cmake --build "$BUILD" --target telvora32 telvora-reg xpulsa >/dev/null
METER="$BUILD/meter/telvora32"
REG="$BUILD/tools/telvora-reg/telvora-reg"
PULSA="$BUILD/meter/shell/xpulsa"

TMP=$(mktemp -d)
mkdir -p "$TMP/run" "$TMP/bin" "$TMP/logs"
chmod 700 "$TMP/run"
# A dial-up service that is there but never dials: no warning at start.
printf '#!/bin/sh\nexit 4\n' >"$TMP/bin/pppd"
chmod +x "$TMP/bin/pppd"
sed "s#@LOGS@#$TMP/logs#g" "$ROOT/meter/shell/tests/data/muestra.reg" >"$TMP/seed.reg"
export TELVORA_STORE="$TMP/telvora.sqlite" HOME="$TMP" XDG_RUNTIME_DIR="$TMP/run"
"$REG" import "$TMP/seed.reg"

. "$(dirname "$0")/comun.bash"
PIDS=""
trap 'kill $PIDS 2>/dev/null || true; rm -rf "$TMP"' EXIT

# Spanish figures and dates, as the meter's users see them.
env -u LC_ALL LANG=es_ES.UTF-8 PATH="$TMP/bin:$PATH" QT_QPA_PLATFORM=xcb "$METER" >/dev/null 2>&1 &
METER_PID=$!
PIDS="$METER_PID $PIDS"
WIN=""
for _ in $(seq 100); do
  WIN=$(xwininfo -root -tree | awk '/"Telvora": \("telvora32" "telvora32"\)/ && !n {print $1; n = 1}')
  [ -n "$WIN" ] && break
  sleep 0.1
done
[ -n "$WIN" ] || { echo "telvora32 did not show its window" >&2; exit 1; }
sleep 1

shoot() {
  import -frame -window "$WIN" "$OUT/$1"
  echo "$OUT/$1"
}

shoot telvora-principal.png
# Enter presses the start button of the selected fax connection.
"$PULSA" Return
sleep 4.2
shoot telvora-llamada.png
"$PULSA" Return
sleep 0.5
kill "$METER_PID"
wait "$METER_PID" 2>/dev/null || true
