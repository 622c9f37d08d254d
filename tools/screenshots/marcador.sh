#!/usr/bin/env bash
# Pictures of the phone dialer and of its talk window, each on a fresh store
# with a voice connection. Arguments: BUILD_DIR OUT_DIR.
set -euo pipefail
BUILD=$1
OUT=$2
SHOT="$BUILD/meter/dialer/telvora-marcador-shot"
cmake --build "$BUILD" --target telvora-marcador-shot >/dev/null

. "$(dirname "$0")/comun.bash"

for w in marcador estado; do
  foto_pantalla "$SHOT" 1.5 "$OUT/telvora-$w.png" "$w"
done
