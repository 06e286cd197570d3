#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds (installing what is missing) and runs the whole test suite.
# In CI it also runs the suite once more under AddressSanitizer and UndefinedBehaviorSanitizer, and
# the browser build's test in headless Chromium (scripts/web-test.sh).
# As root, the suite runs in a network namespace of its own with only loopback up: it never
# needs the outside world.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
offline=()
if [ "$(id -u)" -eq 0 ] && command -v ip >/dev/null && unshare -n true 2>/dev/null; then
  offline=(unshare -n sh -c 'ip link set lo up && exec "$@"' sh)
fi
scripts/setup.sh build -DARROWGUARD_TESTS=ON -DARROWGUARD_BENCH=ON
(cd build && "${offline[@]}" ctest --output-on-failure -j "$jobs")
# The browser build's end-to-end test: always in CI, elsewhere when the web toolchain is there.
# Not offline: it may install Chromium and its driver first.
if [ "${CI:-}" = "true" ] || command -v emcc >/dev/null; then
  scripts/web-test.sh
fi
if [ "${CI:-}" = "true" ] || [ "${ARROWGUARD_SANITIZE:-}" = "1" ]; then
  scripts/setup.sh build-sanitize -DARROWGUARD_TESTS=ON -DARROWGUARD_SANITIZE=ON -DARROWGUARD_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=Debug
  # intercept_tls_get_addr=0: with it on, the leak checker's stop-the-world tracer of this
  # toolchain's runtime can crash at exit when Mesa's rasterizer threads are alive (windowed runs),
  # failing a run that has no leak at all.
  # The hour-long campaign run is left to the plain build: under the sanitizers it alone takes
  # about two minutes, and the shorter bot runs take the same paths.
  (cd build-sanitize && ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1 \
     "${offline[@]}" ctest --output-on-failure -j "$jobs" -E 'AnHourOfCampaign')
fi
