#!/usr/bin/env bash
# Builds everything and runs every test with CTest. Exits non-zero on any failure.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")" && pwd)
. "$ROOT/scripts/deps.sh"
# The end-to-end tests want a real X server, a window manager and a tray.
ensure_packages openbox trayer x11-utils imagemagick gnome-keyring dbus
BUILD=${BUILD_DIR:-$ROOT/build}
configure_and_build "$BUILD"
cd "$BUILD"
ctest --output-on-failure -j "$(nproc)" "$@"
