#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole-process start-up against the floor: the game's first menu frame (`--frames 1`) windowed and
# headless, each run in turn with bench's bare_window (SDL2 opening the same window and context,
# one clear and one swap) and bare_shaders (the same, plus the game's five shader programs compiled
# and drawn once each: the floor on a software GL driver). Prints the medians of wall time and peak
# resident memory and the game's ratios to both bare programs, pair by pair. Without a display it
# runs itself under xvfb-run.
#
#   bench/startup.sh [BUILD_DIR] [RUNS]      (defaults: build 11)
set -euo pipefail
build=${1:-build}
runs=${2:-11}
game="$build/arrowguard"
bare="$build/bare_window"
shaders="$build/bare_shaders"
[[ -x $game && -x $bare && -x $shaders ]] || { echo "startup.sh: build $game, $bare and $shaders first" >&2; exit 2; }
if [[ -z ${DISPLAY:-} && -z ${STARTUP_UNDER_XVFB:-} ]]; then
  STARTUP_UNDER_XVFB=1 exec xvfb-run -a "$0" "$@"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run: "wall_seconds peak_kib" of the command.
measure() {
  local start=$EPOCHREALTIME
  /usr/bin/time -f '%M' -o "$work/t" "$@" >/dev/null 2>&1
  local end=$EPOCHREALTIME
  echo "$(awk -v a="$start" -v b="$end" 'BEGIN {print b - a}') $(cat "$work/t")"
}

median() { sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

# Warm caches (shaders, libraries, the data dir) once, then pairs.
measure "$bare" >/dev/null
measure "$shaders" >/dev/null
measure "$game" --frames 1 --data-dir "$work/data" >/dev/null
measure "$game" --headless --frames 1 --data-dir "$work/data" >/dev/null
: >"$work/rows"
# A windowed run started right after another windowed run reads a few per cent slower than one
# started after the headless run, so the game and bare_shaders take turns at coming first.
for ((i = 0; i < runs; i++)); do
  read -r bw bm < <(measure "$bare")
  if ((i % 2 == 0)); then
    read -r gw gm < <(measure "$game" --frames 1 --data-dir "$work/data")
    read -r sw sm < <(measure "$shaders")
  else
    read -r sw sm < <(measure "$shaders")
    read -r gw gm < <(measure "$game" --frames 1 --data-dir "$work/data")
  fi
  read -r hw hm < <(measure "$game" --headless --frames 1 --data-dir "$work/data")
  echo "$bw $bm $gw $gm $hw $hm $sw $sm" >>"$work/rows"
done
col() { awk -v c="$1" '{print $c}' "$work/rows" | median; }
ratio() { awk -v a="$1" -v b="$2" '{print $a / $b}' "$work/rows" | median; }
extra() { awk -v a="$1" -v b="$2" '{print ($a - $b) / 1024}' "$work/rows" | median; }
printf 'runs: %d pairs, medians\n' "$runs"
printf '%-34s %10s\n' "bare window, wall ms" "$(awk '{print $1*1000}' "$work/rows" | median)"
printf '%-34s %10s\n' "bare shaders, wall ms" "$(awk '{print $7*1000}' "$work/rows" | median)"
printf '%-34s %10s\n' "game windowed, wall ms" "$(awk '{print $3*1000}' "$work/rows" | median)"
printf '%-34s %10s\n' "game headless, wall ms" "$(awk '{print $5*1000}' "$work/rows" | median)"
printf '%-34s %10s\n' "windowed / bare, wall" "$(ratio 3 1)"
printf '%-34s %10s\n' "windowed / bare shaders, wall" "$(ratio 3 7)"
printf '%-34s %10s\n' "bare window, peak MiB" "$(awk '{print $2/1024}' "$work/rows" | median)"
printf '%-34s %10s\n' "bare shaders, peak MiB" "$(awk '{print $8/1024}' "$work/rows" | median)"
printf '%-34s %10s\n' "game windowed, peak MiB" "$(awk '{print $4/1024}' "$work/rows" | median)"
printf '%-34s %10s\n' "game headless, peak MiB" "$(awk '{print $6/1024}' "$work/rows" | median)"
printf '%-34s %10s\n' "windowed - bare, peak MiB" "$(extra 4 2)"
printf '%-34s %10s\n' "windowed - bare shaders, peak MiB" "$(extra 4 8)"
printf '%-34s %10s\n' "headless / bare, wall" "$(ratio 5 1)"
