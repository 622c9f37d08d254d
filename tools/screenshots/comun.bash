# Sourced by the picture scripts (tools/screenshots.sh starts the X server
# and the window manager they draw on).
: "${DISPLAY:?run it through tools/screenshots.sh, which starts the X server}"

# foto_pantalla PROGRAM WAIT FILE ARG...: starts PROGRAM with ARG..., waits
# WAIT seconds for its window, saves the whole screen as FILE and ends it.
foto_pantalla() {
  local programa=$1 espera=$2 fichero=$3
  shift 3
  QT_QPA_PLATFORM=xcb "$programa" "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep "$espera"
  import -window root "$fichero"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$fichero"
}
