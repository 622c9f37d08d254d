#!/usr/bin/env bash
# Builds and runs every benchmark (executables named bench_*). Each prints its
# figures with the budget beside them.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")" && pwd)
. "$ROOT/scripts/deps.sh"
ensure_packages
BUILD=${BUILD_DIR:-$ROOT/build}
configure_and_build "$BUILD"
status=0
for b in $(find "$BUILD" -type f -name 'bench_*' -perm -u+x | sort); do
  echo "== $(basename "$b")"
  "$b" || status=1
done
exit $status
