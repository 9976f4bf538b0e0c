#!/usr/bin/env bash
# Runs the text import benchmarks beside their yardstick in one process and
# prints each as a ratio to reading the same file (BM_ReadTextFile), the
# median of QN_BENCH_REPS runs (3 unless set).
# Usage: bench/run_import.sh [benchmark program]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${1:-$root/build/bench/bench_quillnode}"
"$bin" --benchmark_format=json \
  --benchmark_repetitions="${QN_BENCH_REPS:-3}" --benchmark_report_aggregates_only=true \
  --benchmark_filter='^(BM_ReadTextFile|BM_TextImport|BM_TextImportReload)/' 2>/dev/null |
jq -r '
  [.benchmarks[] | select(.aggregate_name == "median")] as $b
  | def t($n): ($b | map(select(.run_name == "\($n)/real_time")) | .[0].real_time);
  t("BM_ReadTextFile") as $read
  | "read (yardstick)   \($read | round) ms",
    "import             \(t("BM_TextImport") | round) ms   \(t("BM_TextImport") / $read * 100 | round / 100) x the read",
    "preview reload     \(t("BM_TextImportReload") | round) ms   \(t("BM_TextImportReload") / $read * 100 | round / 100) x the read"'
