#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's pictures come from scripts/screenshots.sh: run it with this build's game and check
# that it makes every picture the README shows, each a real frame of the game's window.
# Usage: screenshots_test.sh BUILD_DIR
set -euo pipefail
build="$1"
src="$(cd "$(dirname "$0")/../.." && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# A window's GL driver leaves blocks of its own behind; the leak checker looks away from them.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$src/scripts/screenshots.sh" "$out" "$build/arrowguard" >/dev/null

shown=$(grep -o 'docs/screenshots/[a-z-]*\.png' "$src/README.md" | sort -u)
[ -n "$shown" ] || { echo "the README shows no screenshots" >&2; exit 1; }
for picture in $shown; do
  made="$out/$(basename "$picture")"
  [ -f "$made" ] || { echo "the script does not make $picture" >&2; exit 1; }
  [ -f "$src/$picture" ] || { echo "$picture is not in the tree" >&2; exit 1; }
  head -c 8 "$made" | od -An -tx1 | grep -q "89 50 4e 47 0d 0a 1a 0a" || { echo "$made is not a PNG" >&2; exit 1; }
  # A frame of the game is far from one flat colour; a black or empty frame compresses to almost nothing.
  [ "$(stat -c %s "$made")" -gt 20000 ] || { echo "$made looks empty" >&2; exit 1; }
done
echo "made: $shown"
