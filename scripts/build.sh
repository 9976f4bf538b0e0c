#!/usr/bin/env bash
# Configures (once) and builds Quillnode into build/ with Ninja and ccache.
# Arguments go to CMake at that first configure; QN_BUILD_DIR names another
# build folder, e.g. QN_BUILD_DIR=build-clang bash scripts/build.sh
# -DCMAKE_CXX_COMPILER=clang++ builds with clang.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QN_BUILD_DIR:-$root/build}"
# Paths under the checkout reach ccache relative to it, so every checkout (a
# second work tree, a clean clone) shares one cache; the debug information
# then names paths relative to the build folder.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
fi
# QN_JOBS caps the compile jobs (every core unless set).
cmake --build "$build" --parallel "${QN_JOBS:-$(nproc)}"
