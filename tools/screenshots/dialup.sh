#!/usr/bin/env bash
# Pictures of the dial-up windows: the progress window with its details,
# the logon dialog and the connection information, with and without the
# speed row, and the entry dialog (also warning about an entry's chat). Arguments: BUILD_DIR OUT_DIR.
set -euo pipefail
BUILD=$1
OUT=$2
cmake --build "$BUILD" --target tst_frmconectando >/dev/null
TELVORA_SHOTS="$OUT" QT_QPA_PLATFORM=xcb "$BUILD/meter/dialup/tst_frmconectando" >/dev/null
for f in frmConectando frmConectando-sin-dispositivo frmLogon frmInfoConexion frmInfoConexion-sin-velocidad frmEntrada frmEntrada-aviso; do
  mv "$OUT/$f.png" "$OUT/telvora-ras-$f.png"
done
