#!/usr/bin/env bash
# Runs Generate Schema's benchmarks in one process and prints the median of
# QN_BENCH_REPS runs (3 unless set): the 50 MB document against libxml2's bare
# parse of it, and 200,000 distinct siblings against 100,000 (the benchmark's
# own ratio, the two timed in turn).
# Usage: bench/run_inference.sh [benchmark program]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${1:-$root/build/bench/bench_quillnode}"
"$bin" --benchmark_format=json \
  --benchmark_repetitions="${QN_BENCH_REPS:-3}" --benchmark_report_aggregates_only=true \
  --benchmark_filter='^(BM_InferenceBareParse|BM_GenerateSchema|BM_GenerateSchemaGrowth)/' 2>/dev/null |
jq -r '
  [.benchmarks[] | select(.aggregate_name == "median")] as $b
  | def m($n): ($b | map(select(.run_name | startswith($n))) | .[0]);
  m("BM_InferenceBareParse/0").real_time as $parse
  | m("BM_GenerateSchema/0").real_time as $gen
  | m("BM_GenerateSchemaGrowth").ratio as $growth
  | "bare parse, 50 MB (yardstick)   \($parse | round) ms",
    "Generate Schema, 50 MB          \($gen | round) ms   \($gen / $parse * 1000 | round / 1000) x the parse",
    "Generate Schema, 200,000 distinct names   \($growth * 100 | round / 100) x 100,000"'
