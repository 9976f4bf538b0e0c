#!/usr/bin/env bash
# Runs the database import beside its yardstick in one process, for SQLite and
# PostgreSQL, and prints the import as a ratio to fetching the same query
# (BM_DriverFetch), the median of QN_BENCH_REPS runs (3 unless set).
# Usage: bench/run_db.sh [benchmark program]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${1:-$root/build/bench/bench_quillnode}"
"$bin" --benchmark_format=json \
  --benchmark_repetitions="${QN_BENCH_REPS:-3}" --benchmark_report_aggregates_only=true \
  --benchmark_filter='^(BM_DriverFetch|BM_DatabaseImport)/' 2>/dev/null |
jq -r '
  [.benchmarks[] | select(.aggregate_name == "median")] as $b
  | def t($n): ($b | map(select(.run_name == "\($n)/real_time")) | .[0].real_time);
  ["sqlite", "postgres"][] as $e
  | t("BM_DriverFetch/\($e)") as $fetch
  | "\($e): fetch (yardstick) \($fetch | round) ms, import \(t("BM_DatabaseImport/\($e)") | round) ms = \(t("BM_DatabaseImport/\($e)") / $fetch * 100 | round / 100) x the fetch"'
