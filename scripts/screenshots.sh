#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the README's pictures from the game itself: the menu, the store, the build phase and a fight, each from a
# fresh save in a real window (Xvfb when there is no display), driven by replays kept in the tree.
# Usage: scripts/screenshots.sh [output-dir] [arrowguard-binary]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/screenshots}"
bin="${2:-build/arrowguard}"
[ -x "$bin" ] || { scripts/setup.sh build >/dev/null; bin=build/arrowguard; }
mkdir -p "$out"
saves="$(mktemp -d)"
trap 'rm -rf "$saves"' EXIT
# The pictures never wait on the network: the world-time check goes to a closed local port, so the
# menu shows no daily reward over itself.
settings="$saves/settings.json"
sed 's|"url": *"[^"]*"|"url": "http://127.0.0.1:9/api/timezone/Europe/London"|' data/settings.json >"$settings"

run=("$bin")
if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "screenshots.sh: needs a display or xvfb-run" >&2; exit 2; }
  run=(xvfb-run -a -s "-screen 0 1280x1024x24" "$bin")
fi

shot() {
  local name="$1"
  shift
  "${run[@]}" "$@" --data-dir "$saves/$name" --settings "$settings" --screenshot "$out/$name.png" 2>/dev/null
  echo "$out/$name.png"
}

blocks=tests/replays/first-level-blocks-and-joystick.jsonl
shot menu --scene menu --frames 40
# The store with coins given beforehand: ice arrows upgraded, an outfit bought, the next one on show.
"$(dirname "$bin")/arrowguard-prefs" set mob.ads.activityHandler 400 --int --data-dir "$saves/store" --settings "$settings"
shot store --replay tests/replays/menu-store.jsonl --frames 60
shot build --replay "$blocks" --frames 118   # a row of blocks painted, before START
shot fight --replay "$blocks" --frames 760   # the first wave at the archer
