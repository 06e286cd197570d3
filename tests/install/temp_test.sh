#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Tests clean up after themselves, also when they fail: a test made to fail half-way, and a whole
# ordinary test, leave no folder in a temp folder of their own.
# Usage: temp_test.sh BUILD_DIR
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
tests="$1/arrowguard_tests"
if TMPDIR="$tmp" "$tests" --gtest_also_run_disabled_tests \
     --gtest_filter='TempFolders.DISABLED_AFailingTestLeavesNoFolderBehind' >"$tmp.out" 2>&1; then
  echo "the test made to fail passed"; cat "$tmp.out"; rm -f "$tmp.out"; exit 1
fi
rm -f "$tmp.out"
TMPDIR="$tmp" "$tests" --gtest_filter='FullscreenTest.*:LauncherTest.*:ToolTest.*' >/dev/null 2>&1
left=$(ls -A "$tmp")
[ -z "$left" ] || { echo "left in the temp folder: $left"; exit 1; }
echo "no folder left behind"
