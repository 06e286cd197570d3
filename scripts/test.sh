#!/usr/bin/env bash
# Builds (installing what is missing) and runs the whole test suite.
# In CI it also runs the suite once more under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
scripts/setup.sh build
(cd build && ctest --output-on-failure -j "$jobs")
if [ "${CI:-}" = "true" ] || [ "${ARROWGUARD_SANITIZE:-}" = "1" ]; then
  scripts/setup.sh build-sanitize -DARROWGUARD_SANITIZE=ON -DARROWGUARD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
  # intercept_tls_get_addr=0: with it on, the leak checker's stop-the-world tracer of this
  # toolchain's runtime can crash at exit when Mesa's rasterizer threads are alive (windowed runs),
  # failing a run that has no leak at all.
  (cd build-sanitize && ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1 \
     ctest --output-on-failure -j "$jobs")
fi
