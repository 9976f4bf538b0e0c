#!/usr/bin/env bash
# Builds the fuzz target with clang (libFuzzer, address and undefined-behaviour
# sanitizers) into build-fuzz/ and runs it for N seconds (default 60): bytes ->
# decode -> parse -> tree -> text -> parse, the content compared. Seeds: the
# W3C XML conformance suite (read in place) and tests/fixtures. New inputs go
# to build-fuzz/corpus, findings to build-fuzz/findings.
# Usage: scripts/fuzz.sh [seconds] [more libFuzzer options]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
[ $# -gt 0 ] && shift
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is not installed (apt-get install clang)" >&2
  exit 1
fi
bash "$root/scripts/setup.sh"
build="${QN_FUZZ_BUILD_DIR:-$root/build-fuzz}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DQN_FUZZ=ON -DQN_BUILD_TESTS=OFF -DQN_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target fuzz_roundtrip --parallel "$(nproc)"

corpus="$build/corpus"
findings="$build/findings"
mkdir -p "$corpus" "$findings"
seeds=("$root/tests/fixtures")
for suite in "${QN_XMLCONF_DIR:-}" "$root/../shared/data/xmlconf" "$root/../../shared/data/xmlconf"; do
  if [ -n "$suite" ] && [ -f "$suite/xmlconf.xml" ]; then
    seeds+=("$suite")
    break
  fi
done
export QT_QPA_PLATFORM=offscreen
exec "$build/fuzz/fuzz_roundtrip" -max_total_time="$seconds" -max_len=16384 -timeout=20 -rss_limit_mb=2560 \
  -dict="$root/fuzz/xml.dict" -artifact_prefix="$findings/" -print_final_stats=1 "$@" "$corpus" "${seeds[@]}"
