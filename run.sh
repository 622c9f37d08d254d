#!/usr/bin/env bash
# Builds and starts one of the programs.
#   ./run.sh ovrelmon   OvrelMon, the port monitor; it keeps its files
#                       (Monitor.txt, Tiempo1-4.txt, Log.txt, Old.txt) in the
#                       current directory, so start it in the folder you want.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")" && pwd)
. "$ROOT/scripts/deps.sh"
BUILD=${BUILD_DIR:-$ROOT/build}

case "${1:-}" in
ovrelmon)
  shift
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display (\$DISPLAY is not set): run it under a virtual one with: xvfb-run -a $0 ovrelmon" >&2
    exit 1
  fi
  ensure_packages
  configure_and_build "$BUILD" ovrelmon >/dev/null
  exec "$BUILD/portmonitor/ovrelmon" "$@"
  ;;
"")
  # Telvora32, the call-cost meter, on the user's store: $TELVORA_STORE, else
  # ~/.config/Arvenor/Telvora-2.0.sqlite (created on the first start).
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display (\$DISPLAY is not set): run it under a virtual one with: xvfb-run -a $0" >&2
    exit 1
  fi
  ensure_packages
  configure_and_build "$BUILD" telvora32 telvora-reg >/dev/null
  exec "$BUILD/meter/telvora32"
  ;;
*)
  echo "Usage: $0 [ovrelmon]" >&2
  exit 2
  ;;
esac
