#!/usr/bin/env bash
# Runs the open and tree-edit benchmarks one document size per process (so a
# size's memory and caches do not weigh on the next), beside libxml2's bare
# parse of the same bytes, and prints every time with its ratio to that parse.
#
# The bare parse and the open (the window opening on the list, as the program
# opens) each run in a process of their own, taking turns, QN_BENCH_REPS times
# (3 unless set): each figure is the median of its runs, and a machine busy
# with other work weighs on both alike. The open's process also gives the
# memory it took at its highest (the process's high-water mark), beside the
# document file's size. The other benchmarks of a size share one process.
# Usage: bench/run_sizes.sh [benchmark program] [sizes in MB...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${1:-$root/build/bench/bench_quillnode}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(1 10 50)
reps="${QN_BENCH_REPS:-3}"

# One run of the benchmarks the filter picks, as JSON.
run() { "$bin" --benchmark_format=json --benchmark_filter="$1" 2>/dev/null; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for mb in "${sizes[@]}"; do
  bare=() open=() peak=() file=0
  for ((i = 0; i < reps; i++)); do
    bare+=("$(run "^BM_Libxml2BareParse/$mb\$" | jq '.benchmarks[0].real_time')")
    json="$(run "^BM_OpenDocument/MB:$mb/text:0/")"
    open+=("$(jq '.benchmarks[0].real_time' <<<"$json")")
    peak+=("$(jq '.benchmarks[0].peak_MiB' <<<"$json")")
    file="$(jq '.benchmarks[0].file_MiB' <<<"$json")"
  done
  b="$(printf '%s\n' "${bare[@]}" | median)"
  o="$(printf '%s\n' "${open[@]}" | median)"
  p="$(printf '%s\n' "${peak[@]}" | median)"
  awk -v mb="$mb" -v b="$b" -v o="$o" -v p="$p" -v f="$file" 'BEGIN {
    printf "%s MB: bare parse %d ms\n", mb, b + 0.5
    printf "  open, list showing     %d ms  %.2f x bare   peak memory %d MiB  %.1f x the file (%.1f MiB)\n",
      o + 0.5, o / b, p + 0.5, p / f, f }'
  "$bin" --benchmark_format=json \
    --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
    --benchmark_filter="^(BM_OpenDocument/MB:$mb/text:1|BM_ShowTextTab/MB:$mb|BM_TreeEditAndRegenerate/MB:$mb/|BM_FirstTreeEditAfterOpening/MB:$mb/|BM_TreeEditRegenerateAndUndo/MB:$mb/|BM_GetTreeNodesXML/$mb\$|BM_SaveWithLfBreaks/MB:$mb/)" \
    2>/dev/null |
  jq -r --arg mb "$mb" --arg open "$o" --arg bare "$b" '
    [.benchmarks[] | select(.aggregate_name == "median" or .run_type == "iteration")
     | {(.run_name // .name): .real_time}] | add as $t
    | ($bare | tonumber) as $bare | ($open | tonumber) as $open
    | def t($n): ($t | to_entries | map(select(.key | startswith($n))) | .[0].value);
      def r($x): ($x / $bare * 100 | round / 100);
    t("BM_OpenDocument/MB:\($mb)/text:1") as $text
    | "  open, text showing     \($text | round) ms  \(r($text)) x bare",
      "  text adds to opening   \($text - $open | round) ms  \(r($text - $open)) x bare",
      "  text tab shown alone   \(t("BM_ShowTextTab/MB:\($mb)") | round) ms  \(r(t("BM_ShowTextTab/MB:\($mb)"))) x bare",
      "  edit, list showing     \(t("BM_TreeEditAndRegenerate/MB:\($mb)/text:0") | round) ms  \(r(t("BM_TreeEditAndRegenerate/MB:\($mb)/text:0"))) x bare",
      "  edit, text showing     \(t("BM_TreeEditAndRegenerate/MB:\($mb)/text:1") | round) ms  \(r(t("BM_TreeEditAndRegenerate/MB:\($mb)/text:1"))) x bare",
      "  first edit, list       \(t("BM_FirstTreeEditAfterOpening/MB:\($mb)/text:0") | round) ms  \(r(t("BM_FirstTreeEditAfterOpening/MB:\($mb)/text:0"))) x bare",
      "  first edit, text       \(t("BM_FirstTreeEditAfterOpening/MB:\($mb)/text:1") | round) ms  \(r(t("BM_FirstTreeEditAfterOpening/MB:\($mb)/text:1"))) x bare",
      "  edit + undo, text      \(t("BM_TreeEditRegenerateAndUndo/MB:\($mb)") | round) ms  \(r(t("BM_TreeEditRegenerateAndUndo/MB:\($mb)"))) x bare",
      "  whole text written     \(t("BM_GetTreeNodesXML/\($mb)") | round) ms  \(r(t("BM_GetTreeNodesXML/\($mb)"))) x bare",
      "  saved with LF breaks   \(t("BM_SaveWithLfBreaks/MB:\($mb)/") | round) ms  \(r(t("BM_SaveWithLfBreaks/MB:\($mb)/"))) x bare"'
done
