#!/usr/bin/env bash
# Pictures of the floating bar (every panel, and the clock with the light
# alone) during a call, a few seconds apart, and of the tray icon's menu,
# with a real XEmbed tray (trayer). Arguments: BUILD_DIR OUT_DIR.
set -euo pipefail
BUILD=$1
OUT=$2
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
cmake --build "$BUILD" --target telvora32 telvora-reg xpulsa >/dev/null
METER="$BUILD/meter/telvora32"
REG="$BUILD/tools/telvora-reg/telvora-reg"
PULSA="$BUILD/meter/shell/xpulsa"
command -v trayer >/dev/null || { echo "trayer is not installed: no tray pictures" >&2; exit 0; }

. "$(dirname "$0")/comun.bash"
TMP=$(mktemp -d)
PIDS=""
trap 'kill $PIDS 2>/dev/null || true; rm -rf "$TMP"' EXIT
trayer --edge bottom --align right --widthtype request --height 24 >/dev/null 2>&1 &
PIDS="$! $PIDS"
sleep 1

# The window ids of telvora32 on screen, with their geometry: "ID W H X Y".
ventanas() {
  xwininfo -root -tree | awk '/\("telvora32" "telvora32"\)/ {
    split($0, a, /\)  /); split(a[2], g, /[ x+]+/); print $1, g[1], g[2], g[5], g[6] }'
}

# una_barra NAME PANELS: a run of the meter in the tray with the bar showing
# PANELS ("1" or "0" for SigPaso, Pasos, Coste, Tarifa, Conexion).
una_barra() {
  local nombre=$1 sig=$2 pas=$3 cos=$4 tar=$5 con=$6
  rm -rf "$TMP/h" && mkdir -p "$TMP/h/run" "$TMP/h/bin" "$TMP/h/logs"
  chmod 700 "$TMP/h/run"
  printf '#!/bin/sh\nexit 4\n' >"$TMP/h/bin/pppd"
  chmod +x "$TMP/h/bin/pppd"
  local b
  b() { [ "$1" = 1 ] && echo -1 || echo 0; }
  {
    sed "s#@LOGS@#$TMP/h/logs#g" "$ROOT/meter/shell/tests/data/muestra.reg"
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\Inicio]\r\n"WinEstadoInicial"="3"\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Arvenor\\Telvora\\2.0\\Pantalla]\r\n'
    printf '"BarraFlotanteAlMinimizar"="-1"\r\n"SiempreVisibleBarraFlotante"="-1"\r\n"PosicionBF"="1500,1500"\r\n'
    printf '"MuestraSigPaso"="%s"\r\n"MuestraPasos"="%s"\r\n"MuestraCoste"="%s"\r\n"MuestraTarifa"="%s"\r\n"MuestraConexion"="%s"\r\n' \
      "$(b "$sig")" "$(b "$pas")" "$(b "$cos")" "$(b "$tar")" "$(b "$con")"
  } >"$TMP/h/seed.reg"
  TELVORA_STORE="$TMP/h/telvora.sqlite" "$REG" import "$TMP/h/seed.reg"

  env -u LC_ALL LANG=es_ES.UTF-8 PATH="$TMP/h/bin:$PATH" QT_QPA_PLATFORM=xcb TELVORA_STORE="$TMP/h/telvora.sqlite" \
    HOME="$TMP/h" XDG_RUNTIME_DIR="$TMP/h/run" "$METER" >/dev/null 2>&1 &
  local pid=$!
  PIDS="$pid $PIDS"
  local icono=""
  for _ in $(seq 100); do
    icono=$(ventanas | awk '$2 <= 32 {print; exit}')
    [ -n "$icono" ] && break
    sleep 0.1
  done
  [ -n "$icono" ] || { echo "no tray icon" >&2; return 1; }
  read -r _ w h x y <<<"$icono"
  local cx=$((x + w / 2)) cy=$((y + h / 2))

  if [ "$nombre" = completa ]; then
    # The icon's menu, opened with the right button.
    "$PULSA" "@$cx,$cy" clic3
    sleep 1
    import -window root -crop 360x330+664+438 "$OUT/telvora-bandeja-menu.png"
    echo "$OUT/telvora-bandeja-menu.png"
    "$PULSA" Escape
    sleep 0.5
  fi

  # Open, start the selected connection's call, minimise into the bar.
  "$PULSA" "@$cx,$cy" doble1
  sleep 1.5
  local principal
  principal=$(ventanas | awk '$2 > 300 {print $1; exit}')
  "$PULSA" Return
  sleep 1
  "$PULSA" "iconifica:$principal"
  sleep 2
  import -window root -crop 520x60+90+90 "$OUT/telvora-barra-$nombre.png"
  echo "$OUT/telvora-barra-$nombre.png"
  if [ "$nombre" = completa ]; then
    sleep 4
    import -window root -crop 520x60+90+90 "$OUT/telvora-barra-$nombre-2.png"
    echo "$OUT/telvora-barra-$nombre-2.png"
    # The bar's own menu, opened with the right button on its clock.
    "$PULSA" "@125,112" clic3
    sleep 1
    import -window root -crop 420x180+90+90 "$OUT/telvora-barra-menu.png"
    echo "$OUT/telvora-barra-menu.png"
    "$PULSA" Escape
    sleep 0.5
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

una_barra completa 1 1 1 1 1
una_barra reloj 0 0 0 0 0
una_barra cifras 1 1 1 0 0
