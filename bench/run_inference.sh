#!/usr/bin/env bash
# Runs Generate Schema's benchmark beside its yardstick in one process and
# prints the ratios, the median of QN_BENCH_REPS runs (3 unless set): the 50 MB
# document against libxml2's bare parse of it, and 200,000 distinct siblings
# against 100,000.
# Usage: bench/run_inference.sh [benchmark program]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${1:-$root/build/bench/bench_quillnode}"
"$bin" --benchmark_format=json \
  --benchmark_repetitions="${QN_BENCH_REPS:-3}" --benchmark_report_aggregates_only=true \
  --benchmark_filter='^(BM_InferenceBareParse|BM_GenerateSchema)/' 2>/dev/null |
jq -r '
  [.benchmarks[] | select(.aggregate_name == "median")] as $b
  | def t($n): ($b | map(select(.run_name == "\($n)/real_time")) | .[0].real_time);
  t("BM_InferenceBareParse/0") as $parse
  | t("BM_GenerateSchema/0") as $gen
  | t("BM_GenerateSchema/100000") as $g1
  | t("BM_GenerateSchema/200000") as $g2
  | "bare parse, 50 MB (yardstick)   \($parse | round) ms",
    "Generate Schema, 50 MB          \($gen | round) ms   \($gen / $parse * 1000 | round / 1000) x the parse",
    "Generate Schema, 100,000 names  \($g1 | round) ms",
    "Generate Schema, 200,000 names  \($g2 | round) ms   \($g2 / $g1 * 100 | round / 100) x 100,000"'
