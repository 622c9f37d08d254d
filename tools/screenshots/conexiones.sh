#!/usr/bin/env bash
# Pictures of the connection dialog (by kind of record), the new-connection
# wizard (each page), the log viewer and the date picker. Arguments: BUILD_DIR OUT_DIR.
set -euo pipefail
BUILD=$1
OUT=$2
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
SHOT="$BUILD/meter/connections/telvora-conexiones-shot"
cmake --build "$BUILD" --target telvora-conexiones-shot >/dev/null
LOG="$ROOT/meter/logs/tests/data/visor_diez.log"

: "${DISPLAY:?run it through tools/screenshots.sh, which starts the X server}"

shoot() {
  local which=$1 file=$2
  QT_QPA_PLATFORM=xcb "$SHOT" "$which" "$LOG" >/dev/null 2>&1 &
  local pid=$!
  sleep 1.5
  import -window root "$OUT/$file"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$OUT/$file"
}

for w in conexion-voz conexion-ras conexion-bbs conexion-periodo conexion-hoy \
         asistente-0 asistente-1 asistente-2 asistente-ras asistente-3 log calendario; do
  shoot "$w" "telvora-$w.png"
done
