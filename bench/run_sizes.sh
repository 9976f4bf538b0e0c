#!/usr/bin/env bash
# Runs the open and tree-edit benchmarks one document size per process (so a
# size's memory and caches do not weigh on the next), beside libxml2's bare
# parse of the same bytes, and prints every time with its ratio to that parse.
# Each figure is the median of QN_BENCH_REPS runs (3 unless set), as the
# machine may be busy with other work.
# Usage: bench/run_sizes.sh [benchmark program] [sizes in MB...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${1:-$root/build/bench/bench_quillnode}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(1 10 50)
for mb in "${sizes[@]}"; do
  "$bin" --benchmark_format=json \
    --benchmark_repetitions="${QN_BENCH_REPS:-3}" --benchmark_report_aggregates_only=true \
    --benchmark_filter="^(BM_OpenDocument/MB:$mb/|BM_ShowTextTab/MB:$mb/|BM_TreeEditAndRegenerate/MB:$mb/|BM_FirstTreeEditAfterOpening/MB:$mb/|BM_TreeEditRegenerateAndUndo/MB:$mb/|BM_GetTreeNodesXML/$mb\$|BM_Libxml2BareParse/$mb\$)" \
    2>/dev/null |
  jq -r --arg mb "$mb" '
    [.benchmarks[] | select(.aggregate_name == "median" or .run_type == "iteration")
     | {(.run_name // .name): .real_time}] | add as $t
    | ($t | to_entries | map(select(.key | startswith("BM_Libxml2BareParse"))) | .[0].value) as $bare
    | def t($n): ($t | to_entries | map(select(.key | startswith($n))) | .[0].value);
      def r($x): ($x / $bare * 100 | round / 100);
    "\($mb) MB: bare parse \($bare | round) ms",
    "  open, list showing     \(t("BM_OpenDocument/MB:\($mb)/text:0") | round) ms  \(r(t("BM_OpenDocument/MB:\($mb)/text:0"))) x bare",
    "  open, text showing     \(t("BM_OpenDocument/MB:\($mb)/text:1") | round) ms  \(r(t("BM_OpenDocument/MB:\($mb)/text:1"))) x bare",
    "  text adds to opening   \(t("BM_OpenDocument/MB:\($mb)/text:1") - t("BM_OpenDocument/MB:\($mb)/text:0") | round) ms  \(r(t("BM_OpenDocument/MB:\($mb)/text:1") - t("BM_OpenDocument/MB:\($mb)/text:0"))) x bare",
    "  text tab shown alone   \(t("BM_ShowTextTab/MB:\($mb)") | round) ms  \(r(t("BM_ShowTextTab/MB:\($mb)"))) x bare",
    "  edit, list showing     \(t("BM_TreeEditAndRegenerate/MB:\($mb)/text:0") | round) ms  \(r(t("BM_TreeEditAndRegenerate/MB:\($mb)/text:0"))) x bare",
    "  edit, text showing     \(t("BM_TreeEditAndRegenerate/MB:\($mb)/text:1") | round) ms  \(r(t("BM_TreeEditAndRegenerate/MB:\($mb)/text:1"))) x bare",
    "  first edit, list       \(t("BM_FirstTreeEditAfterOpening/MB:\($mb)/text:0") | round) ms  \(r(t("BM_FirstTreeEditAfterOpening/MB:\($mb)/text:0"))) x bare",
    "  first edit, text       \(t("BM_FirstTreeEditAfterOpening/MB:\($mb)/text:1") | round) ms  \(r(t("BM_FirstTreeEditAfterOpening/MB:\($mb)/text:1"))) x bare",
    "  edit + undo, text      \(t("BM_TreeEditRegenerateAndUndo/MB:\($mb)") | round) ms  \(r(t("BM_TreeEditRegenerateAndUndo/MB:\($mb)"))) x bare",
    "  whole text written     \(t("BM_GetTreeNodesXML/\($mb)") | round) ms  \(r(t("BM_GetTreeNodesXML/\($mb)"))) x bare"'
done
