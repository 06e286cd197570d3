#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A long headless run of the real game, played by the playtesting bot (--autoplay) or, with
# "replay", from a scripted replay: level after level (START, a circling stick, RETRY or NEXT when a
# level ends), and now and then MENU and PLAY into the battle again. Samples the resident memory;
# prints the game's exit status and the count of sanitizer reports.
# Usage: scripts/soak.sh GAME-BINARY OUT-DIR [game minutes (120)] [seconds between samples (1)] [bot|replay]
# Under the sanitizers, build with scripts/setup.sh build-sanitize -DARROWGUARD_SANITIZE=ON first.
set -euo pipefail
game="$1"
out="$2"
minutes="${3:-120}"
every="${4:-1}"
driver="${5:-bot}"
mkdir -p "$out"
frames=$((minutes * 60 * 30))

if [ "$driver" = replay ]; then
python3 - "$frames" >"$out/soak.jsonl" <<'PY'
import json, math, sys
frames = int(sys.argv[1])
dt = 0.033333335
lines = [{"version": 1, "seed": 11, "scene": "main", "level": 0}]
def line(frame, pointer=None, back=False, stick=None):
    l = {"frame": frame, "dt": dt, "pointer": pointer, "back": back}
    if stick: l["stick"] = stick
    lines.append(l)
def tap(frame, x, y):
    line(frame, [x, y]); line(frame + 1)
cycle = 600  # 20 s: a level's build view, then a fight
for n, start in enumerate(range(10, frames - cycle, cycle)):
    if n % 10 == 9:  # now and then MENU where a level was lost, and PLAY back into the battle
        tap(start, 0.5, 0.7396)
        tap(start + 60, 0.5, 0.78)
        start += 120
    else:
        tap(start, 0.5, 0.6484)  # RETRY where a level was lost (nothing where one was won)
        tap(start + 4, 0.2685, 0.7318)  # NEXT where one was won (a block slot in a new build view)
    tap(start + 60, 0.72, 0.93)  # START
    for f in range(start + 90, start + 460, 10):
        a = f / 40.0
        line(f, stick=[round(math.cos(a) * 0.9, 3), round(math.sin(a) * 0.9, 3)])
    line(start + 470)
print("\n".join(json.dumps(l, separators=(",", ":")) for l in lines))
PY
  drive=(--replay "$out/soak.jsonl")
else
  drive=(--autoplay)
fi

rm -rf "$out/save"
start=$(date +%s%N)
"$game" --headless "${drive[@]}" --frames "$frames" --data-dir "$out/save" \
  >"$out/game.out" 2>"$out/game.err" &
pid=$!
echo "ms,rss_kb" >"$out/rss.csv"
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  [ -n "$rss" ] && echo "$(( ($(date +%s%N) - start) / 1000000 )),$rss" >>"$out/rss.csv"
  sleep "$every"
done
set +e
wait "$pid"
status=$?
set -e
echo "frames $frames ($minutes min of game time) in $(( ($(date +%s%N) - start) / 1000000000 )) s, exit status $status"
echo "sanitizer reports: $(grep -c -E '^(SUMMARY|==[0-9]+==ERROR)|runtime error' "$out/game.err" || true)"
exit "$status"
