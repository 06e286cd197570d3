#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the game alone (installing what is missing; no test or benchmark libraries) and starts it;
# arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build -DARROWGUARD_TESTS=OFF -DARROWGUARD_BENCH=OFF
exec build/arrowguard "$@"
