#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every source file of the tree names its licence on its first lines (after a shebang).
# Usage: spdx_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files)
else
  mapfile -t files < <(find . -path ./build\* -prune -o -type f -print | sed 's|^\./||')
fi
missing=()
for f in "${files[@]}"; do
  case "$f" in
    *.h | *.hpp | *.c | *.cpp | *.js | *.sh | *.py | *.cmake | CMakeLists.txt | */CMakeLists.txt) ;;
    *) continue ;;
  esac
  [ -f "$f" ] || continue
  head -n 3 "$f" | grep -q 'SPDX-License-Identifier: MIT' || missing+=("$f")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "no SPDX-License-Identifier line at the top of: ${missing[*]}"
  exit 1
fi
echo "${#files[@]} files checked"
