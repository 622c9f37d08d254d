#!/usr/bin/env bash
# Pictures of the tariff editor (both pages) and of the band dialog.
# Arguments: BUILD_DIR OUT_DIR.
set -euo pipefail
BUILD=$1
OUT=$2
SHOT="$BUILD/meter/tariffs/telvora-tarifas-shot"
cmake --build "$BUILD" --target telvora-tarifas-shot >/dev/null

. "$(dirname "$0")/comun.bash"

for w in tarifas festivos tramo; do
  foto_pantalla "$SHOT" 2 "$OUT/telvora-$w.png" "$w"
done
