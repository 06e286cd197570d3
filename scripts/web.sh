#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The browser build: installs what is missing (Debian's emscripten, the tools that build the
# libraries from Debian's source packages), builds the libraries into a cache outside the tree
# (scripts/web-libs.sh), builds the game into build-web/, and serves build-web/www at
# http://127.0.0.1:8080 until stopped.
# Usage: scripts/web.sh [--build-only] [--port N]
set -euo pipefail
cd "$(dirname "$0")/.."

serve=1
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --port) port="$2"; shift ;;
    *) echo "usage: scripts/web.sh [--build-only] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
apt_get() { DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 "$@"; }

packages=(
  emscripten nodejs cmake make dpkg-dev tcl python3 gettext
  fonts-dejavu-core nlohmann-json3-dev libglm-dev libstb-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The libraries' sources come from Debian's source packages: their index needs a deb-src entry
# beside each deb one.
if [ -z "$(apt-cache showsrc libsdl2 2>/dev/null | head -1)" ]; then
  echo "Adding deb-src entries for Debian's source packages"
  for f in /etc/apt/sources.list.d/*.sources; do
    case "$f" in */arrowguard-src-*) continue ;; esac
    [ -f "$f" ] && grep -qE '^Types:(.* )?deb( |$)' "$f" || continue
    sed -e 's/^Types:.*/Types: deb-src/' "$f" | $sudo tee "/etc/apt/sources.list.d/arrowguard-src-$(basename "$f")" >/dev/null
  done
  if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $sudo tee /etc/apt/sources.list.d/arrowguard-src.list >/dev/null
  fi
  apt_get update -qq
fi

export NODE_PATH=/usr/share/nodejs
prefix="$(scripts/web-libs.sh)"
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DARROWGUARD_WEB_PREFIX="$prefix" >/dev/null
cmake --build build-web -j "${ARROWGUARD_JOBS:-$(nproc)}"

[ "$serve" = 1 ] || exit 0
echo "Serving the game at http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/www
