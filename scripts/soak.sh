#!/usr/bin/env bash
# Builds the random-editing soak (soak/) with clang under the address and
# undefined-behaviour sanitizers, in the fuzz build (QN_FUZZ=ON, build-fuzz/),
# and runs it for N minutes (default 30): sessions each in a process of their
# own, on the documents of this machine (iso-codes, the MIME database,
# fonts.conf, schemas, an XSLT stylesheet, cases of the W3C suite read in
# place, the tests' fixtures), every finding shrunk to a short list of steps. The results go to
# build-fuzz/soak-run/: summary.txt (sessions, steps, findings), finding-N.ops
# (replay one with: build-fuzz/soak/quillnode_soak replay FILE -v) and the
# sessions that found something, in sessions/.
# Usage: scripts/soak.sh [minutes] [more options of "quillnode_soak soak"]
#   e.g. --seed 7 --steps 200 --jobs 2 --ignore "list: the list shows"
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
minutes="${1:-30}"
[ $# -gt 0 ] && shift
if ! command -v clang++ >/dev/null 2>&1; then
  echo "soak: clang++ is not installed (apt-get install clang)" >&2
  exit 1
fi
bash "$root/scripts/setup.sh"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
build="${QN_FUZZ_BUILD_DIR:-$root/build-fuzz}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DQN_FUZZ=ON -DQN_BUILD_TESTS=OFF -DQN_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target quillnode_soak --parallel "${QN_JOBS:-$(nproc)}"

out="${QN_SOAK_OUT:-$build/soak-run}"
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
# A report ends the session's process; the soak reads it, shrinks it and goes on.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:halt_on_error=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
exec "$build/soak/quillnode_soak" soak --minutes "$minutes" --out "$out" "$@"
