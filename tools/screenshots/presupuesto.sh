#!/usr/bin/env bash
# Pictures of the quotes on the two screen sizes they must fit, 1280x800
# and 1024x600: the dialer, the connection dialog of a voice connection and
# the reports window's Presupuesto tab. Each size gets an X server and a
# window manager of its own. Arguments: BUILD_DIR OUT_DIR.
set -euo pipefail
BUILD=$1
OUT=$2
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
for t in telvora-marcador-shot telvora-conexiones-shot telvora-informes-shot; do
  cmake --build "$BUILD" --target "$t" >/dev/null
done
LOG="$ROOT/meter/logs/tests/data/visor_diez.log"

. "$(dirname "$0")/comun.bash"

for tamano in 1280x800 1024x600; do
  D=$(( ${DISPLAY#:} + 1 ))
  while [ -e "/tmp/.X11-unix/X$D" ] || [ -e "/tmp/.X$D-lock" ]; do D=$((D + 1)); done
  Xvfb ":$D" -screen 0 "${tamano}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do xdpyinfo -display ":$D" >/dev/null 2>&1 && break; sleep 0.1; done
  DISPLAY=":$D" openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
  DISPLAY=":$D" foto_pantalla "$BUILD/meter/dialer/telvora-marcador-shot" 1.5 \
    "$OUT/telvora-presupuesto-marcador-$tamano.png" marcador
  DISPLAY=":$D" foto_pantalla "$BUILD/meter/connections/telvora-conexiones-shot" 1.5 \
    "$OUT/telvora-presupuesto-conexion-$tamano.png" conexion-voz "$LOG"
  DISPLAY=":$D" foto_pantalla "$BUILD/meter/reports/telvora-informes-shot" 3 \
    "$OUT/telvora-presupuesto-informes-$tamano.png" presupuesto
  kill "$wm" "$xvfb" 2>/dev/null || true
  wait "$wm" "$xvfb" 2>/dev/null || true
done
