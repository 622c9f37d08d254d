#!/usr/bin/env bash
# Checks the layering of both programs from their #include lines and lists
# every forbidden include it finds (exit 1), or says nothing (exit 0).
#
#  - The meter's folders are floors. A file may include its own floor and the
#    floors below it, never one above:
#      0 platform   1 base   2 ui   3 tariffs logs   4 connections
#      5 metering   6 the other subsystems   7 shell   8 main.cpp
#    A new folder under meter/ must be given a floor here. Tests, benchmarks
#    and the test doubles in testing/ sit outside the house and may include
#    any floor but the shell's: what needs the whole meter is tested with the
#    shell, in shell/tests. Nothing of the house may include testing/.
#  - The logic layers (every source a CMakeLists.txt adds to telvora_core or
#    ovrelmon_core) include no Qt GUI or Qt Widgets header, and no source of
#    their own window layer.
#
# Usage: scripts/check-layers.sh [SOURCE_ROOT]   (defaults to the repository)
set -uo pipefail
ROOT=${1:-$(cd "$(dirname "$0")/.." && pwd)}
QT_INCLUDE=${QT_INCLUDE:-$(dirname "$(find /usr/include -maxdepth 3 -type d -name QtCore -path '*qt6*' -print -quit)")}

declare -A FLOOR=(
  [platform]=0 [base]=1 [ui]=2 [tariffs]=3 [logs]=3 [connections]=4
  [metering]=5
  [dialup]=6 [programs]=6 [dialer]=6 [help]=6 [reports]=6 [display]=6
  [shell]=7
)
MAIN_FLOOR=8

faults=0
fault() {
  echo "$1"
  faults=$((faults + 1))
}

# Floor of a path relative to meter/, or empty when it is outside the house.
floor_of() {
  local rel=$1 top=${1%%/*}
  case "$rel" in
    main.cpp) echo $MAIN_FLOOR; return ;;
    */tests/*|*/bench/*|testing/*|resources/*) return ;;
  esac
  [ "$top" = "$rel" ] && return
  if [ -z "${FLOOR[$top]+x}" ]; then
    echo "?"
    return
  fi
  echo "${FLOOR[$top]}"
}

# The quoted includes of a file, one per line.
quoted_includes() {
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$1"
}
angled_includes() {
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/\1/p' "$1"
}

# Resolves a quoted include of FILE (relative to meter/) to a path relative to
# meter/: the include folder of the meter first, then the including file's own.
resolve_meter() {
  local from=$1 inc=$2
  if [ -f "$ROOT/meter/$inc" ]; then
    echo "$inc"
  elif [ -f "$ROOT/meter/$(dirname "$from")/$inc" ]; then
    realpath -m --relative-to="$ROOT/meter" "$ROOT/meter/$(dirname "$from")/$inc"
  fi
}

# A test, benchmark or test double of a lower subsystem includes nothing of
# the shell.
no_shell_includes() {
  local file=$1 rel=$2 inc target
  while IFS= read -r inc; do
    target=$(resolve_meter "$rel" "$inc")
    case "$target" in
      shell/*) fault "meter/$rel includes $inc: a test of the whole meter belongs in shell/tests" ;;
    esac
  done < <(quoted_includes "$file")
}

# 1. Floors of the meter.
declare -A unknown=()
while IFS= read -r file; do
  rel=${file#"$ROOT/meter/"}
  mine=$(floor_of "$rel")
  if [ "$mine" = "?" ]; then
    unknown[${rel%%/*}]=1
    continue
  fi
  if [ -z "$mine" ]; then
    [ "${rel%%/*}" = shell ] || no_shell_includes "$file" "$rel"
    continue
  fi
  while IFS= read -r inc; do
    target=$(resolve_meter "$rel" "$inc")
    [ -z "$target" ] && continue
    case "$target" in
      testing/*)
        fault "meter/$rel includes $inc: the test doubles are not part of the program"
        continue ;;
    esac
    theirs=$(floor_of "$target")
    [ -z "$theirs" ] || [ "$theirs" = "?" ] && continue
    if [ "$theirs" -gt "$mine" ]; then
      fault "meter/$rel (floor $mine) includes $inc (floor $theirs): a lower floor may not look up"
    fi
  done < <(quoted_includes "$file")
done < <(find "$ROOT/meter" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
for top in "${!unknown[@]}"; do
  fault "meter/$top/ has no floor: give it one in scripts/check-layers.sh"
done

# 2. The logic layers include no widget or GUI header and no window source.
# Prints the files one CMakeLists.txt adds to TARGET, one per line.
sources_of() {
  local cmakelists=$1 target=$2
  awk -v t="$target" '
    $0 ~ "target_sources\\(" t "([[:space:]]|$)" { inside = 1; sub(".*target_sources\\(" t, "") }
    inside {
      line = $0
      sub(/#.*/, "", line)
      done = sub(/\).*/, "", line)
      n = split(line, w, /[[:space:]]+/)
      for (i = 1; i <= n; i++)
        if (w[i] != "" && w[i] != "PRIVATE" && w[i] != "PUBLIC" && w[i] != "INTERFACE") print w[i]
      if (done) inside = 0
    }' "$cmakelists"
}

qt_gui_header() {
  local inc=$1 name=${1##*/}
  case "$inc" in
    QtGui/*|QtWidgets/*|QtPrintSupport/*|QtSvg/*|QtMultimediaWidgets/*|QtCharts/*) return 0 ;;
  esac
  [ -n "$QT_INCLUDE" ] || return 1
  [ "$inc" = "$name" ] || return 1
  [ -e "$QT_INCLUDE/QtGui/$name" ] || [ -e "$QT_INCLUDE/QtWidgets/$name" ]
}

check_core() {
  local tree=$1 core=$2 ui=$3
  local -A in_ui=()
  local lists file dir inc target
  lists=$(find "$ROOT/$tree" -name CMakeLists.txt | sort)
  for cm in $lists; do
    dir=$(dirname "$cm")
    while IFS= read -r f; do
      in_ui[$(realpath -m "$dir/$f")]=1
    done < <(sources_of "$cm" "$ui")
  done
  for cm in $lists; do
    dir=$(dirname "$cm")
    while IFS= read -r f; do
      file=$(realpath -m "$dir/$f")
      [ -f "$file" ] || continue
      while IFS= read -r inc; do
        if qt_gui_header "$inc"; then
          fault "${file#"$ROOT/"} ($core) includes <$inc>: logic links Qt Core only"
        fi
      done < <(angled_includes "$file")
      while IFS= read -r inc; do
        for target in "$ROOT/$tree/$inc" "$(dirname "$file")/$inc"; do
          target=$(realpath -m "$target")
          if [ -n "${in_ui[$target]+x}" ]; then
            fault "${file#"$ROOT/"} ($core) includes \"$inc\", a window file of $ui"
            break
          fi
        done
      done < <(quoted_includes "$file")
    done < <(sources_of "$cm" "$core")
  done
}

check_core meter telvora_core telvora_ui
check_core portmonitor ovrelmon_core ovrelmon_ui

if [ "$faults" -gt 0 ]; then
  echo "$faults forbidden include(s)"
  exit 1
fi
exit 0
