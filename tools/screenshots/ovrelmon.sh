#!/usr/bin/env bash
# Pictures of OvrelMon's main window, idle and during a call, and of its
# set-up dialog, under Xvfb with a window manager. Arguments: BUILD_DIR OUT_DIR.
set -euo pipefail
BUILD=$1
OUT=$2
cmake --build "$BUILD" --target ovrelmon ovrelmon-setupshot >/dev/null
PROGRAM="$BUILD/portmonitor/ovrelmon"
SETUP="$BUILD/portmonitor/ovrelmon-setupshot"

WORK=$(mktemp -d)
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

. "$(dirname "$0")/comun.bash"
export QT_QPA_PLATFORM=xcb

# A pseudo-terminal stands for COM2; holding its other side open for a while
# is a call. The helper prints the device, then holds it while $WORK/hold exists.
python3 - "$WORK" >"$WORK/device" <<'PY' &
import os, pty, sys, time
work = sys.argv[1]
master, slave = pty.openpty()
name = os.ttyname(slave)
os.close(slave)
print(name, flush=True)
while not os.path.exists(os.path.join(work, "done")):
    if os.path.exists(os.path.join(work, "hold")):
        fd = os.open(name, os.O_RDWR | os.O_NOCTTY)
        while os.path.exists(os.path.join(work, "hold")):
            time.sleep(0.1)
        os.close(fd)
    time.sleep(0.1)
PY
PIDS+=($!)
for _ in $(seq 50); do [ -s "$WORK/device" ] && break; sleep 0.1; done
export OVRELMON_COM2=$(cat "$WORK/device")

# Port 2; counters with a few calls on them, today's day, not minimised.
mkdir "$WORK/run"
DAY=$(python3 -c 'import datetime; print((datetime.date.today() - datetime.date(1899, 12, 30)).days)')
printf '2\r\nAll\r\n' >"$WORK/run/Monitor.txt"
printf '45296\r\n1830\r\n127\r\n%s\r\n1\r\n2\r\n120\r\n200\r\n14\r\n0\r\n' "$DAY" >"$WORK/run/Tiempo2.txt"

window_of() { # title -> X window id of the client
  xwininfo -root -tree | awk -v t="\"$1\"" 'index($0, t) && !found { print $1; found = 1 }'
}
shoot() { # window-title file
  local id=""
  for _ in $(seq 50); do id=$(window_of "$1"); [ -n "$id" ] && break; sleep 0.1; done
  [ -n "$id" ] || { echo "no window \"$1\"" >&2; return 1; }
  import -frame -window "$id" "$OUT/$2"
  echo "$OUT/$2"
}

(cd "$WORK/run" && exec "$PROGRAM") >/dev/null 2>&1 &
MAIN=$!
PIDS+=($MAIN)
sleep 2.5
shoot " Ovrel Port Monitor" ovrelmon-main-idle.png
touch "$WORK/hold"
sleep 4.5
shoot " Ovrel Port Monitor" ovrelmon-main-call.png
rm -f "$WORK/hold"
sleep 1.5
kill -TERM "$MAIN"
wait "$MAIN" 2>/dev/null || true

(cd "$WORK/run" && exec "$SETUP") >/dev/null 2>&1 &
SET=$!
PIDS+=($SET)
sleep 2.5
shoot "Set Up" ovrelmon-setup.png
kill -TERM "$SET" 2>/dev/null || true
touch "$WORK/done"
