#!/usr/bin/env bash
# Saves PNG pictures of the programs' windows under Xvfb, into shots/ (or $1).
# Each script in tools/screenshots/ takes the built tree and the output folder.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=$(realpath -m "${1:-$ROOT/shots}")
BUILD=${BUILD_DIR:-$ROOT/build}
. "$ROOT/scripts/deps.sh"
ensure_packages openbox imagemagick x11-utils
configure_and_build "$BUILD"
mkdir -p "$OUT"
for s in "$ROOT"/tools/screenshots/*.sh; do
  [ -e "$s" ] || continue
  echo "== $(basename "$s")"
  bash "$s" "$BUILD" "$OUT"
done
ls "$OUT"
