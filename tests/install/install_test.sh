#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the built game under a fresh prefix, checks the desktop entry, the icons, the AppStream
# entry, the manual pages and the reminders' timer, then starts the game from the entry's Exec line
# in another working directory, on the installed content, with its window's class and icon.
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

grep -qx "StartupWMClass=$app_id" "$entry" || { echo "entry lacks StartupWMClass=$app_id"; exit 1; }

# The software centre's entry, the manual pages and the reminders' timer.
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
[ -f "$metainfo" ] || { echo "no metainfo at $metainfo"; exit 1; }
appstreamcli validate --no-net "$metainfo"
for page in man6/arrowguard.6 man1/arrowguard-prefs.1; do
  [ -s "$prefix/share/man/$page" ] || { echo "no manual page $page"; exit 1; }
  warnings=$(groff -man -ww -z "$prefix/share/man/$page" 2>&1)
  [ -z "$warnings" ] || { echo "$page: $warnings"; exit 1; }
done
page=$(sed 's/\\-/-/g' "$prefix/share/man/man6/arrowguard.6")
for flag in $("$prefix/bin/arrowguard" --help | grep -o '^  --[a-z-]*'); do
  grep -qF -- "\\fB$flag\\fR" <<<"$page" || { echo "arrowguard.6 lacks $flag"; exit 1; }
done
"$prefix/bin/arrowguard-prefs" --help | grep -q '^usage: arrowguard-prefs' || { echo "arrowguard-prefs --help failed"; exit 1; }
units="$prefix/share/systemd/user"
grep -qx "ExecStart=$prefix/bin/arrowguard --deliver-notifications" "$units/arrowguard-notifications.service" ||
  { echo "the reminders' service does not start the installed game"; exit 1; }
if command -v systemd-analyze >/dev/null; then
  systemd-analyze verify --man=no "$units/arrowguard-notifications.service" "$units/arrowguard-notifications.timer"
fi
for lang in de fr es pt_BR; do
  [ -s "$prefix/share/locale/$lang/LC_MESSAGES/arrowguard.mo" ] || { echo "no $lang translation installed"; exit 1; }
done
[ -s "$prefix/share/licenses/arrowguard/LICENSE" ] || { echo "the licence is not installed"; exit 1; }

# The world-time check goes to a closed local port: a test never asks the real service.
sed 's|"url": *"[^"]*"|"url": "http://127.0.0.1:9/api/timezone/Europe/London"|' \
  "$prefix/share/arrowguard/data/settings.json" >"$elsewhere/settings.json"
grep -q '127.0.0.1:9' "$elsewhere/settings.json" || { echo "no local world-time address in the settings"; exit 1; }
offline=(--settings "$elsewhere/settings.json")

exec_line=$(sed -n 's/^Exec=//p' "$entry")
cd "$elsewhere"
$exec_line --headless --frames 10 --data-dir "$elsewhere/save" "${offline[@]}"

# A window needs the installed window module; without it the start stops and says so.
# A desktop session has its own message bus. Without one, opening the window makes the bus library
# fork a launcher from the window's thread, and under the sanitizers that child can hang for ever on
# an allocator lock another thread held at the fork.
session() {
  if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
    dbus-run-session -- "$@"
  else
    "$@"
  fi
}
windowed() { if [ -n "${DISPLAY:-}" ]; then session "$@"; else session xvfb-run -a "$@"; fi; }
windowed $exec_line --frames 3 --data-dir "$elsewhere/save" --screenshot "$elsewhere/shot.png" "${offline[@]}"
[ -s "$elsewhere/shot.png" ] || { echo "the installed game drew no window"; exit 1; }

# The running window carries the entry's id as its class, and the game's icon.
if command -v xprop >/dev/null; then
  props=$(windowed sh -c '"$@" & game=$!
    for _ in $(seq 100); do
      win=$(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o "0x[0-9a-f]*" | head -1)
      [ -n "$win" ] || win=$(xwininfo -root -children 2>/dev/null | grep -o "^ *0x[0-9a-f]*" | head -1)
      [ -n "$win" ] && xprop -id $win WM_CLASS _NET_WM_ICON 2>/dev/null | grep -q "Icon (" && break
      sleep 0.1
    done
    xprop -id $win WM_CLASS; xprop -id $win _NET_WM_ICON | head -1; wait $game' sh \
    $exec_line --frames 240 --data-dir "$elsewhere/save" "${offline[@]}")
  case "$props" in
    *"WM_CLASS(STRING) = \"$app_id\", \"$app_id\""*"Icon (64 x 64)"*) ;;
    *) echo "the window's class or icon is wrong: $props"; exit 1 ;;
  esac
else
  echo "xprop is not installed: window class not checked"
fi
# The culture's dates come from a module of their own, installed beside the window's.
[ -n "$(find "$prefix" -name 'libarrowguard-dates.so')" ] || { echo "the date module is not installed"; exit 1; }
module=$(find "$prefix" -name 'libarrowguard-desktop.so')
[ -n "$module" ] || { echo "the window module is not installed"; exit 1; }
mv "$module" "$elsewhere/moved.so"
if out=$(windowed $exec_line --frames 1 --data-dir "$elsewhere/save" "${offline[@]}" 2>&1); then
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
