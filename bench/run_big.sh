#!/usr/bin/env bash
# Runs the big-document cases (bench/big_bench.cpp) each in a process of its
# own, taking turns with libxml2's bare parse of the same file in processes of
# their own (bench_bare_parse: xmlReadFile and xmlFreeDoc, nothing else in the
# process), QN_BENCH_REPS times (3 unless set), and prints each case's median
# with its ratio to the median bare parse (both on the clock, or both in CPU
# time where the case says so, as "open 50 list" does: the case's main
# thread, the bare parse's whole process); then the program started with no
# document beside a bare Qt widgets program of one window (their peak memory),
# on the platform the environment gives (offscreen without a display).
# bench/run_open.sh measures the program's own open of a big document, as the
# user meets it.
# Usage: bench/run_big.sh [benchmark program] [regular expression of cases]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${1:-$root/build/bench/bench_quillnode}"
pick="${2:-.}"
bindir="$(dirname "$bin")"
reps="${QN_BENCH_REPS:-3}"

QN_BENCH_DIR="$(mktemp -d)"
export QN_BENCH_DIR
trap 'rm -rf "$QN_BENCH_DIR"' EXIT

run() { "$bin" --benchmark_format=json --benchmark_filter="^$1/" 2>/dev/null; }
# The bare parse of a document of the run ("50", "long line") in a process of
# its own: its CPU time (cpu_time) or its time on the clock (real_time), in ms.
bare_parse() {
  local file
  case "$1" in
    50) file="$QN_BENCH_DIR/big50.xml" ;;
    "long line") file="$QN_BENCH_DIR/longline.xml" ;;
  esac
  "$bindir/bench_bare_parse" "$file" | awk -v k="$([ "$2" = cpu_time ] && echo cpu_ms || echo wall_ms)" '$1 == k { print $2 }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field() { jq -r ".benchmarks[0].$1 // empty" <<<"$2"; }

"$bin" --benchmark_filter="^big/prepare" >/dev/null 2>&1

# case name, yardstick, what the issue asks (a ratio to the yardstick), and
# what is compared: the time on the clock (real_time) or the CPU time of the
# process's main thread (cpu_time), for the case and its yardstick alike
cases=(
  "type first key 50|50|0.02|real_time"
  "type key 50|50|0.003|real_time"
  "open 50 list|50|0.65|cpu_time"
  "open 50 text|50|1.0|real_time"
  "long line key|long line|0.01|real_time"
  "long line leave|long line|2|real_time"
  "long line undo|long line|2|real_time"
)
declare -A bare
for entry in "${cases[@]}"; do
  IFS='|' read -r name doc target clock <<<"$entry"
  grep -qE -- "$pick" <<<"$name" || continue
  b=() t=() m=()
  for ((i = 0; i < reps; i++)); do
    if [ -z "${bare[$doc $clock]:-}" ]; then
      b+=("$(bare_parse "$doc" "$clock")")
    fi
    json="$(run "big/$name")"
    err="$(field error_message "$json")"
    [ -n "$err" ] && echo "$name: $err" >&2
    t+=("$(field "$clock" "$json")")
    m+=("$(field peak_MiB "$json")")
    file="$(field file_MiB "$json")"
  done
  [ -z "${bare[$doc $clock]:-}" ] && bare[$doc $clock]="$(printf '%s\n' "${b[@]}" | median)"
  tm="$(printf '%s\n' "${t[@]}" | median)"
  pm="$(printf '%s\n' "${m[@]}" | median)"
  awk -v n="$name" -v d="$doc" -v t="$tm" -v b="${bare[$doc $clock]}" -v p="$pm" -v f="${file:-}" -v g="$target" \
    -v c="$([ "$clock" = cpu_time ] && echo "CPU " || echo "")" 'BEGIN {
    printf "%-18s %s%10.2f ms  %7.4f x bare parse of %s in a process of its own (%s%.1f ms; asked: <= %s)", n, c, t, t / b, d, c, b, g
    if (f != "") printf "\n%-18s peak %d MiB = %.1f x the file (%.1f MiB)", "", p, p / f, f
    printf "\n" }'
done

if grep -qE -- "$pick" <<<"start empty"; then
  # Settings of the run's own, and the offscreen platform without a display.
  export XDG_CONFIG_HOME="$QN_BENCH_DIR/config"
  [ -z "${DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ] && export QT_QPA_PLATFORM=offscreen
  prog=() plain=()
  for ((i = 0; i < reps; i++)); do
    prog+=("$("$bindir/bench_start_empty" 2>/dev/null | awk '/^peak_KiB/ { print $2 / 1024 }')")
    plain+=("$("$bindir/bench_bare_widgets" 2>/dev/null | awk '/^peak_KiB/ { print $2 / 1024 }')")
  done
  pp="$(printf '%s\n' "${prog[@]}" | median)"
  pb="$(printf '%s\n' "${plain[@]}" | median)"
  awk -v p="$pp" -v b="$pb" -v q="${QT_QPA_PLATFORM:-${DISPLAY:+xcb on $DISPLAY}}" 'BEGIN {
    printf "start empty        peak %d MiB, a bare Qt widgets window %d MiB: %d MiB more (asked: <= 60; %s)\n",
      p, b, p - b, q == "" ? "offscreen" : q }'
fi
