#!/usr/bin/env bash
# Pictures of the options dialog (both pages) and of the program dialog.
# Arguments: BUILD_DIR OUT_DIR.
set -euo pipefail
BUILD=$1
OUT=$2
SHOT="$BUILD/meter/display/telvora-opciones-shot"
cmake --build "$BUILD" --target telvora-opciones-shot >/dev/null

. "$(dirname "$0")/comun.bash"

for w in general pantalla programa; do
  foto_pantalla "$SHOT" 2 "$OUT/telvora-opciones-$w.png" "$w"
done
