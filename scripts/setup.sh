#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and builds.
# Usage: scripts/setup.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

# libcurl4-openssl-dev and libnotify-dev also bring libcurl4 and libnotify4, which the game opens
# by name at run time (it does not link them).
packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core
  libgles-dev libegl-dev libepoxy-dev libgl1-mesa-dri
  libbullet-dev librecast-dev
  libsqlite3-dev nettle-dev libcurl4-openssl-dev ca-certificates
  nlohmann-json3-dev libglm-dev libstb-dev libpng-dev
  libnotify-dev libicu-dev locales tzdata dbus
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils desktop-file-utils appstream groff-base
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build_dir="${1:-build}"
shift || true
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARROWGUARD_WERROR="$werror" "$@" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
