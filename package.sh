#!/usr/bin/env bash
# Builds the two Debian packages, telvora32 and ovrelmon, with cpack into
# dist/, checks each one's files against packaging/contenido-NAME.txt and runs
# lintian on them. Exits non-zero on a build error, a file list that differs
# or a lintian error.
#   ./package.sh            build and check
#   ./package.sh --lista    also rewrite the expected file lists from the packages
set -euo pipefail
ROOT=$(cd "$(dirname "$0")" && pwd)
. "$ROOT/scripts/deps.sh"
# dpkg-shlibdeps (dpkg-dev) finds the packages' library dependencies; cpack
# tells executables apart with file.
ensure_packages dpkg-dev file lintian
BUILD=${BUILD_DIR:-$ROOT/build-deb}
DIST=$ROOT/dist

if [ ! -f "$BUILD/build.ninja" ]; then
  # Debian's own build flags, hardening included (fortified functions,
  # read-only relocations bound at start), as a Debian package is built.
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
  LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
  export CXXFLAGS LDFLAGS
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$(command -v ccache || true)" >/dev/null
fi
cmake --build "$BUILD" --parallel "${JOBS:-6}"
rm -rf "$DIST" && mkdir -p "$DIST"
(cd "$BUILD" && cpack -G DEB -B "$DIST" >/dev/null)
rm -rf "$DIST/_CPack_Packages"

estado=0
for deb in "$DIST"/*.deb; do
  nombre=$(dpkg-deb -f "$deb" Package)
  esperado=$ROOT/packaging/contenido-$nombre.txt
  # Mode, owner and path of every entry: what a user's system gets.
  contenido=$(dpkg-deb --contents "$deb" | awk '{print $1, $2, $6}')
  if [ "${1:-}" = --lista ]; then
    printf '%s\n' "$contenido" > "$esperado"
  fi
  if ! diff -u "$esperado" <(printf '%s\n' "$contenido"); then
    echo "$(basename "$deb"): its files differ from $(basename "$esperado")" >&2
    estado=1
  fi
  echo "== lintian $(basename "$deb")"
  lintian --display-info --fail-on error "$deb" || estado=1
done
ls -l "$DIST"/*.deb
exit $estado
