# Sourced by test.sh, run.sh and bench.sh: installs the Debian packages the
# build and the tests need, when any is missing.
# One package per line, so each subsystem's additions stay readable.
PACKAGES="
  cmake ninja-build g++
  qt6-base-dev qt6-multimedia-dev qt6-svg-dev
  qt6-serialport-dev
  qt6-tools-dev qt6-tools-dev-tools
  qt6-charts-dev
  qt6-translations-l10n
  qtkeychain-qt6-dev
  libxcb1-dev libxcb-res0-dev
  libsqlite3-dev
  xvfb xauth
  desktop-file-utils appstream
  at-spi2-core python3-pyatspi
"

ensure_packages() {
  local missing=()
  for p in $PACKAGES "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "Missing packages. Install them with:"
    echo "  sudo apt-get install ${missing[*]}"
    return 1
  fi
}

# configure_and_build BUILD_DIR [TARGET...]
configure_and_build() {
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || return 1
  fi
  cmake --build "$dir" -- "$@"
}
