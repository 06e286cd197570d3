#!/usr/bin/env bash
# Installs the built game under a fresh prefix, checks the desktop entry and the icons, then starts
# the game from the entry's Exec line in another working directory, on the installed content.
# Usage: install_test.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
app_id=$2
prefix=$(mktemp -d)
elsewhere=$(mktemp -d)
trap 'rm -rf "$prefix" "$elsewhere"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
entry="$prefix/share/applications/$app_id.desktop"
[ -f "$entry" ] || { echo "no desktop entry at $entry"; exit 1; }
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry"
else
  echo "desktop-file-validate is not installed: entry not validated"
fi
grep -qx 'Categories=Game;ArcadeGame;' "$entry" || { echo "entry lacks the game categories"; exit 1; }
for size in 16 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  [ -s "$icon" ] || { echo "missing icon $icon"; exit 1; }
done

exec_line=$(sed -n 's/^Exec=//p' "$entry")
cd "$elsewhere"
$exec_line --headless --frames 10 --data-dir "$elsewhere/save"

# A window needs the installed window module; without it the start stops and says so.
windowed() { if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a "$@"; fi; }
windowed $exec_line --frames 3 --data-dir "$elsewhere/save" --screenshot "$elsewhere/shot.png"
[ -s "$elsewhere/shot.png" ] || { echo "the installed game drew no window"; exit 1; }
module=$(find "$prefix" -name 'libarrowguard-desktop.so')
[ -n "$module" ] || { echo "the window module is not installed"; exit 1; }
mv "$module" "$elsewhere/moved.so"
if out=$(windowed $exec_line --frames 1 --data-dir "$elsewhere/save" 2>&1); then
  echo "opened a window without the window module"; exit 1
fi
case "$out" in
  *"window module is missing"*) ;;
  *) echo "the error does not name the missing module: $out"; exit 1 ;;
esac
mv "$elsewhere/moved.so" "$module"

# The installed content is what it reads: with the installed settings damaged (the sources' copy is
# intact) the start stops on them.
settings="$prefix/share/arrowguard/data/settings.json"
echo '{' > "$settings"
if out=$($exec_line --headless --frames 1 --data-dir "$elsewhere/save" 2>&1); then
  echo "started on damaged installed content: it did not read the installed copy"; exit 1
fi
case "$out" in
  *"settings.json"*) ;;
  *) echo "the error does not name the settings file: $out"; exit 1 ;;
esac
echo "installed game starts from its desktop entry"
