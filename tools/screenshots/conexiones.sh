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

. "$(dirname "$0")/comun.bash"

shoot() { # which file
  foto_pantalla "$SHOT" 1.5 "$OUT/$2" "$1" "$LOG"
}

for w in conexion-voz conexion-ras conexion-bbs conexion-periodo conexion-hoy \
         asistente-0 asistente-1 asistente-2 asistente-ras asistente-3 log calendario; do
  shoot "$w" "telvora-$w.png"
done
