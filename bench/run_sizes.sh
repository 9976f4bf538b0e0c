#!/usr/bin/env bash
# Runs the open and tree-edit benchmarks on documents of 1, 10 and 50 MB (or
# the sizes given) beside libxml2's bare parse of the same bytes, and prints
# each time with its ratio to that parse.
#
# Every figure of a size is measured the same way: one run of the benchmark
# in a process of its own (one timed iteration, or the two that a benchmark
# fixes for itself), so no run inherits another's warm memory, and a size's
# figures grow with its file as the work does. The benchmarks of a size take
# turns, QN_BENCH_REPS rounds (3 unless set, never fewer), and each figure is
# the median of its rounds. The opens also give the process's memory at its
# highest (its high-water mark), beside the file's size. Each line says what
# it measures.
# Usage: bench/run_sizes.sh [benchmark program] [sizes in MB...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${1:-$root/build/bench/bench_quillnode}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(1 10 50)
reps="${QN_BENCH_REPS:-3}"
[ "$reps" -lt 3 ] && reps=3

# The documents are written once, into a folder of this run.
QN_BENCH_DIR="$(mktemp -d)"
export QN_BENCH_DIR
trap 'rm -rf "$QN_BENCH_DIR"' EXIT

# One run of the one benchmark the filter picks, as JSON.
run() { "$bin" --benchmark_format=json --benchmark_min_time=0 --benchmark_filter="$1" 2>/dev/null; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# key|benchmark (the size follows)|what the line measures
cases=(
  "bare|^BM_Libxml2BareParse/%s\$|bare parse: libxml2 parses the file's bytes into a tree of its own"
  "list|^BM_OpenDocument/MB:%s/text:0/|open, list showing: read, parse, the window's tree and list shown"
  "text|^BM_OpenDocument/MB:%s/text:1/|open, text showing: the same, then the text tab chosen and drawn"
  "tab|^BM_ShowTextTab/MB:%s/|text tab first shown on a window opened on the list"
  "edit0|^BM_TreeEditAndRegenerate/MB:%s/text:0/|a tree edit and its text written anew, list showing"
  "edit1|^BM_TreeEditAndRegenerate/MB:%s/text:1/|a tree edit and its text written anew, text showing"
  "first0|^BM_FirstTreeEditAfterOpening/MB:%s/text:0/|the first tree edit after opening, list showing"
  "first1|^BM_FirstTreeEditAfterOpening/MB:%s/text:1/|the first tree edit after opening, text showing"
  "undo|^BM_TreeEditRegenerateAndUndo/MB:%s/|a tree edit, its text written anew and undone, text showing"
  "write|^BM_GetTreeNodesXML/%s\$|the whole text written from the tree (no window)"
  "save|^BM_SaveWithLfBreaks/MB:%s/|the whole text saved to a file with LF line breaks"
)

for mb in "${sizes[@]}"; do
  declare -A times=() peaks=()
  file=0
  for ((i = 0; i < reps; i++)); do
    for entry in "${cases[@]}"; do
      IFS='|' read -r key pattern _ <<<"$entry"
      # shellcheck disable=SC2059
      json="$(run "$(printf "$pattern" "$mb")")"
      err="$(jq -r '.benchmarks[0].error_message // empty' <<<"$json")"
      [ -n "$err" ] && echo "$mb MB, $key: $err" >&2
      times[$key]+="$(jq '.benchmarks[0].real_time' <<<"$json") "
      if [ "$key" = list ] || [ "$key" = text ]; then
        peaks[$key]+="$(jq '.benchmarks[0].peak_MiB' <<<"$json") "
        file="$(jq '.benchmarks[0].file_MiB' <<<"$json")"
      fi
    done
  done
  med() { tr ' ' '\n' <<<"$1" | grep . | median; }
  bare="$(med "${times[bare]}")"
  printf '%s MB (the file %.1f MiB): medians of %d runs, each a process of its own; ratios to the bare parse\n' \
    "$mb" "$file" "$reps"
  for entry in "${cases[@]}"; do
    IFS='|' read -r key _ what <<<"$entry"
    t="$(med "${times[$key]}")"
    extra=""
    if [ -n "${peaks[$key]:-}" ]; then
      p="$(med "${peaks[$key]}")"
      extra="$(awk -v p="$p" -v f="$file" 'BEGIN { printf "   peak memory %d MiB, %.1f x the file", p + 0.5, p / f }')"
    fi
    awk -v t="$t" -v b="$bare" -v w="$what" -v e="$extra" 'BEGIN { printf "  %8.1f ms  %6.2f x   %s%s\n", t, t / b, w, e }'
    if [ "$key" = text ]; then
      # The medians' difference: what having the text shown adds to an open.
      awk -v t="$t" -v l="$(med "${times[list]}")" -v b="$bare" 'BEGIN {
        printf "  %8.1f ms  %6.2f x   the text'"'"'s part of opening (open with text showing less open with list showing)\n", t - l, (t - l) / b }'
    fi
  done
  unset times peaks
done
