#!/usr/bin/env bash
# Pictures of the connection dialog (by kind of record), the new-connection
# wizard (each page) and the log viewer. Arguments: BUILD_DIR OUT_DIR.
set -euo pipefail
BUILD=$1
OUT=$2
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
SHOT="$BUILD/meter/connections/telvora-conexiones-shot"
cmake --build "$BUILD" --target telvora-conexiones-shot >/dev/null
LOG="$ROOT/meter/logs/tests/data/visor_diez.log"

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
  sleep 1.5
  DISPLAY=":$D" import -window root "$OUT/$file"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$OUT/$file"
}

for w in conexion-voz conexion-ras conexion-bbs conexion-periodo conexion-hoy \
         asistente-0 asistente-1 asistente-2 asistente-ras asistente-3 log; do
  shoot "$w" "telvora-$w.png"
done
