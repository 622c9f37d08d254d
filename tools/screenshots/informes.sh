#!/usr/bin/env bash
# Pictures of the reports window on a year of calls, one per tab.
# Arguments: BUILD_DIR OUT_DIR.
set -euo pipefail
BUILD=$1
OUT=$2
SHOT="$BUILD/meter/reports/telvora-informes-shot"
cmake --build "$BUILD" --target telvora-informes-shot >/dev/null

. "$(dirname "$0")/comun.bash"

for t in meses prevision temprana horas llamadas conexiones otra; do
  foto_pantalla "$SHOT" 3 "$OUT/telvora-informes-$t.png" "$t"
done
