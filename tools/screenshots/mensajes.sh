#!/usr/bin/env bash
# Pictures of messages that tell the user what to do: the dialer on a
# modem device that does not exist and on a port another program holds (the
# one message every failure gave before), the keyring whose prompt was
# cancelled beside the one that does not answer, and the start-up's word
# that dial-up networking is not installed, with its "No volver a mostrar".
# Arguments: BUILD_DIR OUT_DIR.
set -euo pipefail
BUILD=$1
OUT=$2
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
cmake --build "$BUILD" --target telvora-marcador-shot telvora-errorras-shot telvora32 telvora-reg >/dev/null
. "$(dirname "$0")/comun.bash"

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

TELVORA_COM2="$TMP/ttyUSB0" foto_pantalla "$BUILD/meter/dialer/telvora-marcador-shot" 2 \
  "$OUT/telvora-mensaje-puerto-no-existe.png" puerto
foto_pantalla "$BUILD/meter/dialer/telvora-marcador-shot" 2 "$OUT/telvora-mensaje-puerto-en-uso.png" ocupado

for codigo in 624 634; do
  foto_pantalla "$BUILD/meter/dialup/telvora-errorras-shot" 1.5 "$OUT/telvora-mensaje-llavero-$codigo.png" "$codigo"
done

# The meter started where no pppd can be found.
sed "s#@LOGS@#$TMP/logs#g" "$ROOT/meter/shell/tests/data/muestra.reg" >"$TMP/seed.reg"
mkdir -p "$TMP/run" "$TMP/logs" && chmod 700 "$TMP/run"
TELVORA_STORE="$TMP/telvora.sqlite" "$BUILD/tools/telvora-reg/telvora-reg" import "$TMP/seed.reg" >/dev/null
HOME="$TMP" XDG_RUNTIME_DIR="$TMP/run" TELVORA_STORE="$TMP/telvora.sqlite" TELVORA_PPPD="$TMP/no-pppd" \
  PATH=/usr/bin:/bin LANG=es_ES.UTF-8 LC_ALL= \
  foto_pantalla "$BUILD/meter/telvora32" 2.5 "$OUT/telvora-mensaje-sin-marcado.png"
