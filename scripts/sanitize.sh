#!/usr/bin/env bash
# Builds the program and its tests with gcc under the address and
# undefined-behaviour sanitizers into build-asan/ and runs the tests there:
# a sanitizer's report ends the test executable that met it, and the test
# fails with the report in its output. The arguments go to ctest.
# Usage: scripts/sanitize.sh [ctest arguments, e.g. -R listview]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
build="${QN_SANITIZE_BUILD_DIR:-$root/build-asan}"
QN_BUILD_DIR="$build" bash "$root/scripts/build.sh" -DQN_SANITIZE=ON -DQN_BUILD_BENCH=OFF
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
# The web engine's own libraries free some objects by a type of another
# size; that is theirs, not the program's. Leaks are not looked for (Qt and
# the font libraries keep memory to the end by design).
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:new_delete_type_mismatch=0:abort_on_error=1:print_summary=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$build"
ctest --output-on-failure --parallel "${QN_JOBS:-$(nproc)}" "$@"
