#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The suite never reaches outside: no test, test script or CI step names the host of the shipped
# world-time service (they ask a local address instead).
# Usage: offline_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
host=$(sed -n 's|.*"url": *"[a-z]*://\([^/:"]*\).*|\1|p' data/settings.json | head -1)
[ -n "$host" ] || { echo "no world-time host in data/settings.json"; exit 1; }
if found=$(grep -rIlF -- "$host" tests scripts .ci bench 2>/dev/null); then
  echo "these name the real world-time host $host: $found"
  exit 1
fi
echo "no test names $host"
