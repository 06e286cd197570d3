#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages the build needs (only those missing), then configures and builds.
# The test suite's packages are installed only for a build with the tests (the default; play.sh
# builds with -DARROWGUARD_TESTS=OFF). As root it installs directly, otherwise through sudo.
# Usage: scripts/setup.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${1:-build}"
shift || true
tests=ON
bench=ON
for a in "$@"; do
  case "$a" in
    -DARROWGUARD_TESTS=OFF | -DARROWGUARD_TESTS:BOOL=OFF) tests=OFF ;;
    -DARROWGUARD_BENCH=OFF | -DARROWGUARD_BENCH:BOOL=OFF) bench=OFF ;;
  esac
done

# libcurl4-openssl-dev and libnotify-dev also bring libcurl4 and libnotify4, which the game opens
# by name at run time (it does not link them). gettext compiles the translations.
packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libfreetype-dev fonts-dejavu-core
  libgles-dev libegl-dev libgl1-mesa-dri
  libbullet-dev librecast-dev
  libsqlite3-dev nettle-dev libcurl4-openssl-dev ca-certificates
  nlohmann-json3-dev libglm-dev libstb-dev
  libnotify-dev libicu-dev locales tzdata dbus gettext
)
[ "$bench" = ON ] && packages+=(libbenchmark-dev)
if [ "$tests" = ON ]; then
  packages+=(libgtest-dev libgmock-dev libglib2.0-dev xvfb xauth xdotool x11-utils desktop-file-utils
             appstream groff-base iproute2 util-linux)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "setup.sh: these packages are missing and there is neither root nor sudo to install them:" >&2
      echo "  apt-get install ${missing[*]}" >&2
      echo "Run that as root, then run this script again." >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARROWGUARD_WERROR="$werror" "$@" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
