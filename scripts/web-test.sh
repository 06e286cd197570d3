#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The browser build's end-to-end test in headless Chromium: builds the page (scripts/web.sh
# --build-only), installs Debian's chromium and the test's driver (puppeteer-core, from npm, into
# a folder outside the tree) when missing, and runs tests/web/browser_test.mjs.
# Usage: scripts/web-test.sh [screenshot-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
driver_version=24.9.0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if ! dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed"; then
  echo "Installing: chromium"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends chromium
fi

modules="${XDG_CACHE_HOME:-$HOME/.cache}/arrowguard/web/node-$driver_version"
if [ ! -f "$modules/node_modules/puppeteer-core/package.json" ]; then
  echo "Installing the browser test's driver: puppeteer-core $driver_version"
  mkdir -p "$modules"
  PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix "$modules" --no-save --no-audit --no-fund --silent \
    "puppeteer-core@$driver_version" >/dev/null
fi

scripts/web.sh --build-only >/dev/null
ARROWGUARD_NODE_MODULES="$modules/node_modules" timeout 600 node tests/web/browser_test.mjs build-web/www "$@"
