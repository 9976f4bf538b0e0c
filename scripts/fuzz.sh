#!/usr/bin/env bash
# Builds a fuzz target with clang (libFuzzer, address and undefined-behaviour
# sanitizers) into build-fuzz/ and runs it for N seconds (default 60; 0: no
# limit). The targets: "roundtrip" (the default): a text -> decode -> parse ->
# tree -> text -> parse, the content compared; "open": a file's bytes through
# the open (the streamed parse into a window's tree), the text written back
# and compared. Seeds: the W3C XML conformance suite (read in place) and
# tests/fixtures. New inputs go to build-fuzz/<target>-corpus, findings to
# build-fuzz/<target>-findings. "-runs=0" runs the seeds once and stops.
# Usage: scripts/fuzz.sh [target] [seconds] [more libFuzzer options]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
target=roundtrip
if [ $# -gt 0 ] && [[ "$1" =~ ^[a-z]+$ ]]; then
  target="$1"
  shift
fi
if [ ! -f "$root/fuzz/${target}_fuzz.cpp" ]; then
  echo "fuzz: no target \"$target\" (fuzz/${target}_fuzz.cpp)" >&2
  exit 1
fi
seconds=60
if [ $# -gt 0 ] && [[ "$1" =~ ^[0-9]+$ ]]; then
  seconds="$1"
  shift
fi
bash "$root/scripts/setup.sh" --sanitizers
build="${QN_FUZZ_BUILD_DIR:-$root/build-fuzz}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DQN_FUZZ=ON -DQN_BUILD_TESTS=OFF -DQN_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target "fuzz_$target" --parallel "${QN_JOBS:-$(nproc)}"

corpus="$build/$target-corpus"
findings="$build/$target-findings"
mkdir -p "$corpus" "$findings"
seeds=("$root/tests/fixtures")
suite="${QN_XMLCONF_DIR:-$root/tests/xmlconf}"
if [ ! -f "$suite/xmlconf.xml" ]; then
  echo "fuzz: the W3C XML conformance suite is not at $suite (tests/xmlconf of the checkout, or QN_XMLCONF_DIR)" >&2
  exit 1
fi
seeds+=("$suite")
export QT_QPA_PLATFORM=offscreen
exec "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=16384 -timeout=20 -rss_limit_mb=2560 \
  -dict="$root/fuzz/xml.dict" -artifact_prefix="$findings/" -print_final_stats=1 "$@" "$corpus" "${seeds[@]}"
