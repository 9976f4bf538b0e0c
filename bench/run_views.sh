#!/usr/bin/env bash
# Runs the view benchmarks ("view/<document>/<case>", see bench/viewdocs.h):
# each case and the bare libxml2 parse of its document each in a process of
# their own, taking turns, QN_BENCH_REPS times (3 unless set), and prints one
# line per case: its median time, its ratio to the median bare parse of its
# document, and the case's process's peak memory.
# Usage: bench/run_views.sh [benchmark program] [regular expression of cases]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${1:-$root/build/bench/bench_quillnode}"
pick="${2:-.}"
reps="${QN_BENCH_REPS:-3}"

run() { "$bin" --benchmark_format=json --benchmark_filter="^$1\$" 2>/dev/null; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
quote() { sed 's/[][\.*^$()+?{}|]/\\&/g' <<<"$1"; }

mapfile -t cases < <("$bin" --benchmark_list_tests=true --benchmark_filter='^view/' 2>/dev/null | grep -E -- "$pick" || true)
[ ${#cases[@]} -eq 0 ] && { echo "no view case matches '$pick'" >&2; exit 1; }

declare -A bare
for c in "${cases[@]}"; do
  doc="$(cut -d/ -f2 <<<"$c")"
  name="$(cut -d/ -f3- <<<"$c" | sed 's|/real_time$||')"
  b=() t=() m=()
  for ((i = 0; i < reps; i++)); do
    if [ -z "${bare[$doc]:-}" ]; then
      b+=("$(run "BM_ViewBareParse/$doc/real_time" | jq '.benchmarks[0].real_time')")
    fi
    json="$(run "$(quote "$c")")"
    t+=("$(jq '.benchmarks[0].real_time // empty' <<<"$json")")
    m+=("$(jq '.benchmarks[0].peak_MiB // 0' <<<"$json")")
    err="$(jq -r '.benchmarks[0].error_message // empty' <<<"$json")"
    [ -n "$err" ] && echo "$name: $err" >&2
  done
  [ -z "${bare[$doc]:-}" ] && bare[$doc]="$(printf '%s\n' "${b[@]}" | median)"
  tm="$(printf '%s\n' "${t[@]}" | median)"
  pm="$(printf '%s\n' "${m[@]}" | median)"
  awk -v n="$name" -v d="$doc" -v t="$tm" -v b="${bare[$doc]}" -v p="$pm" 'BEGIN {
    printf "%-32s %9.2f ms  %6.3f x bare parse of %s (%.1f ms)", n, t, t / b, d, b
    if (p > 0) printf "   peak %d MiB", p + 0.5
    printf "\n" }'
done
