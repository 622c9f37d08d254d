#!/usr/bin/env bash
# Pictures of the tip of the day, the about box, the help window (a page,
# the index, a search, and above a modal dialog after F1) and the floating
# bar's help popup, on the built help collection. Arguments: BUILD_DIR OUT_DIR.
set -euo pipefail
BUILD=$1
OUT=$2
SHOT="$BUILD/meter/help/telvora-ayuda-shot"
cmake --build "$BUILD" --target telvora-ayuda-shot xpulsa >/dev/null
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
# The help keeps its search index in the user's cache: a fresh one here.
export XDG_CACHE_HOME="$TMP"

. "$(dirname "$0")/comun.bash"

foto_pantalla "$SHOT" 1.5 "$OUT/telvora-consejo.png" tip
foto_pantalla "$SHOT" 1.5 "$OUT/telvora-acercade.png" acercade
foto_pantalla "$SHOT" 2 "$OUT/telvora-ayuda.png" ayuda cobro.html
foto_pantalla "$SHOT" 2 "$OUT/telvora-ayuda-indice.png" indice tar
foto_pantalla "$SHOT" 4 "$OUT/telvora-ayuda-buscar.png" buscar "pasos iniciales"
foto_pantalla "$SHOT" 2.5 "$OUT/telvora-ayuda-emergente.png" emergente 12000

# F1 pressed in a modal dialog: the help opens above it and takes input.
QT_QPA_PLATFORM=xcb "$SHOT" modal >/dev/null 2>&1 &
PID=$!
sleep 1.5
"$BUILD/meter/shell/xpulsa" F1
sleep 1.5
import -window root "$OUT/telvora-ayuda-modal.png"
kill "$PID" 2>/dev/null || true
wait "$PID" 2>/dev/null || true
echo "$OUT/telvora-ayuda-modal.png"
