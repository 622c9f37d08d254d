#!/usr/bin/env bash
# Builds and starts one of the programs.
#   ./run.sh ovrelmon   OvrelMon, the port monitor; it keeps its files
#                       (Monitor.txt, Tiempo1-4.txt, Log.txt, Old.txt) in the
#                       current directory, so start it in the folder you want.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")" && pwd)
. "$ROOT/scripts/deps.sh"
BUILD=${BUILD_DIR:-$ROOT/build}
# One line per stage, so a first run (packages, then a full build) never looks hung.
stage() { echo "run.sh: $*" >&2; }

case "${1:-}" in
ovrelmon)
  shift
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display (\$DISPLAY is not set): run it under a virtual one with: xvfb-run -a $0 ovrelmon" >&2
    exit 1
  fi
  stage "checking the packages the build needs"
  ensure_packages
  stage "building ovrelmon in $BUILD (the first build takes a few minutes)"
  configure_and_build "$BUILD" ovrelmon >/dev/null
  stage "starting ovrelmon"
  exec "$BUILD/portmonitor/ovrelmon" "$@"
  ;;
"")
  # Telvora32, the call-cost meter, on the user's store: $TELVORA_STORE, else
  # ~/.config/Arvenor/Telvora-2.0.sqlite (created on the first start).
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display (\$DISPLAY is not set): run it under a virtual one with: xvfb-run -a $0" >&2
    exit 1
  fi
  stage "checking the packages the build needs"
  ensure_packages
  stage "building telvora32 in $BUILD (the first build takes a few minutes)"
  configure_and_build "$BUILD" telvora32 telvora-reg >/dev/null
  stage "starting telvora32"
  exec "$BUILD/meter/telvora32"
  ;;
*)
  echo "Usage: $0 [ovrelmon]" >&2
  exit 2
  ;;
esac
