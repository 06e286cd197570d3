#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer harnesses (clang, both sanitizers) in build-fuzz and runs each for a while,
# a few at a time. Corpora grow under build-fuzz/corpus, findings land in build-fuzz/findings, and
# each harness's last libFuzzer line goes to build-fuzz/fuzz-summary.txt.
# Usage: scripts/fuzz.sh [seconds per harness (600)] [harnesses at once (3)] [harness names...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
parallel="${2:-3}"
shift 2 || shift $# || true

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARROWGUARD_FUZZ=ON \
  -DARROWGUARD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$parallel" --target fuzzers

out=build-fuzz
names=("$@")
[ ${#names[@]} -eq 0 ] && mapfile -t names < <(cd "$out/fuzz" && ls fuzz_* | grep -v '\.' | sort)

seed() {  # seed corpus of one harness
  local name="$1" dir="$out/corpus/$1"
  mkdir -p "$dir"
  case "$name" in
    fuzz_content_*) cp "data/${name#fuzz_content_}.json" "$dir/" ;;
    fuzz_settings) cp data/settings.json "$dir/" ;;
    fuzz_replay) cp tests/replays/*.jsonl "$dir/" ;;
    fuzz_date)
      printf '\0002026-12-23T18:35:24.123' >"$dir/iso"
      printf '\0012026-12-23T18:35:24+05:30' >"$dir/offset"
      printf '\001Wednesday, 23 December 2026' >"$dir/long"
      printf '\00323.12.2026, 18:35' >"$dir/short" ;;
    fuzz_world_time)
      printf '\000{"abbreviation":"GMT","client_ip":"1.2.3.4","datetime":"2026-12-23T18:35:24.123456+00:00","day_of_week":3}' >"$dir/answer"
      printf '\003"1"2"3"4"5"6"7"8"9"10"23.12.2026, 18:35"' >"$dir/short" ;;
    fuzz_prefs_value)
      printf '12' >"$dir/int"; printf ' -1,234.5 ' >"$dir/float"; printf 'NaN' >"$dir/nan"
      printf 'AAAAAAAAAAA=' >"$dir/base64" ;;
  esac
  # Hand-made inputs at the readers' limits (a replay nested past the depth the reader takes).
  if [ -d "fuzz/seeds/$name" ]; then cp fuzz/seeds/"$name"/* "$dir/"; fi
}

run() {
  local name="$1"
  mkdir -p "$out/findings/$name" "$out/fuzz-logs"
  "$out/fuzz/$name" "$out/corpus/$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -dict=fuzz/json.dict -artifact_prefix="$out/findings/$name/" -print_final_stats=1 \
    >"$out/fuzz-logs/$name.log" 2>&1 || true
  echo "$name: $(grep -E '^#[0-9]+.*(DONE|pulse)' "$out/fuzz-logs/$name.log" | tail -1)" \
       "findings: $(ls "$out/findings/$name" | wc -l)" >>"$out/fuzz-summary.txt"
}

: >"$out/fuzz-summary.txt"
for name in "${names[@]}"; do
  seed "$name"
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n; done
  run "$name" &
done
wait
cat "$out/fuzz-summary.txt"
