#!/usr/bin/env bash
# Saves PNG pictures of the programs' windows under Xvfb, into shots/ (or $1).
# Each script in tools/screenshots/ takes the built tree and the output folder.
#   SCREEN=1024x600 tools/screenshots.sh   the screen's size (1024x768 unless set)
#   ONLY=opciones tools/screenshots.sh     only the scripts whose names hold that word
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=$(realpath -m "${1:-$ROOT/shots}")
BUILD=${BUILD_DIR:-$ROOT/build}
. "$ROOT/scripts/deps.sh"
ensure_packages openbox imagemagick x11-utils
configure_and_build "$BUILD"
mkdir -p "$OUT"

# One X server with a window manager for every picture, on a display
# number nobody uses.
D=90
while [ -e "/tmp/.X11-unix/X$D" ] || [ -e "/tmp/.X$D-lock" ]; do D=$((D + 1)); done
Xvfb ":$D" -screen 0 "${SCREEN:-1024x768}x24" -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
WM=""
trap 'kill $WM $XVFB 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo -display ":$D" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=":$D"
openbox >/dev/null 2>&1 &
WM=$!
sleep 1

for s in "$ROOT"/tools/screenshots/*.sh; do
  [ -e "$s" ] || continue
  case "$(basename "$s")" in *"${ONLY:-}"*) ;; *) continue ;; esac
  echo "== $(basename "$s")"
  bash "$s" "$BUILD" "$OUT"
done
ls "$OUT"
