#!/usr/bin/env bash
# Runs the find and replace benchmarks one document size per process: 1,000
# clicks of Find Next (forward, whole words, backward) and Replace All over
# every 100th, every 10th and every record, with the time per 1,000
# replacements, and one click of Replace. Each figure is the median of QN_BENCH_REPS runs (3 unless set).
# Then whole words on a minified document of each size in QN_WHOLE_WORD_KB
# (KB: 256 and 1024 unless set; 64, 256, 1024 and 4096 are built in), on one
# line beside the same document with each element on a line of its own: one
# click of Find Next forward and backward and of Replace over places none of
# which is a whole word, and Replace All over places half of which are.
# Usage: bench/run_find.sh [benchmark program] [sizes in MB...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${1:-$root/build/bench/bench_quillnode}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(1 10 50)
for mb in "${sizes[@]}"; do
  "$bin" --benchmark_format=json \
    --benchmark_repetitions="${QN_BENCH_REPS:-3}" --benchmark_report_aggregates_only=true \
    --benchmark_filter="^(BM_FindNext|BM_ReplaceAll)/MB:$mb/|^BM_ReplaceOne/MB:$mb/" \
    2>/dev/null |
  jq -r --arg mb "$mb" '
    [.benchmarks[] | select(.aggregate_name == "median" or .run_type == "iteration")] as $b
    | def row($n): ($b | map(select((.run_name // .name) | startswith($n))) | .[0]);
    "\($mb) MB:",
    "  Find Next x 1000, forward      \(row("BM_FindNext/MB:\($mb)/way:0").real_time | round) ms",
    "  Find Next x 1000, whole words  \(row("BM_FindNext/MB:\($mb)/way:1").real_time | round) ms",
    "  Find Next x 1000, backward     \(row("BM_FindNext/MB:\($mb)/way:2").real_time | round) ms",
    "  Replace, one click             \(row("BM_ReplaceOne/MB:\($mb)").real_time | round) ms",
    (range(1; 4) as $e | row("BM_ReplaceAll/MB:\($mb)/every:\($e)") as $r
     | "  Replace All, \($r.replacements) replacements  \($r.real_time | round) ms, \($r.per1000 * 1000 | round) ms per 1000")'
done
for kb in ${QN_WHOLE_WORD_KB:-256 1024}; do
  "$bin" --benchmark_format=json \
    --benchmark_repetitions="${QN_BENCH_REPS:-3}" --benchmark_report_aggregates_only=true \
    --benchmark_filter="^BM_WholeWords/KB:$kb/" \
    2>/dev/null |
  jq -r --arg kb "$kb" '
    [.benchmarks[] | select(.aggregate_name == "median" or .run_type == "iteration")] as $b
    | def row($n): ($b | map(select((.run_name // .name) | startswith($n))) | .[0]);
    def ms($lines; $road): row("BM_WholeWords/KB:\($kb)/lines:\($lines)/road:\($road)").real_time | round;
    "\($kb) KB, whole words (\(row("BM_WholeWords/KB:\($kb)/lines:0/road:0").places) places): one line / a line each",
    "  Find Next, forward   \(ms(0; 0)) ms / \(ms(1; 0)) ms",
    "  Find Next, backward  \(ms(0; 1)) ms / \(ms(1; 1)) ms",
    "  Replace, one click   \(ms(0; 2)) ms / \(ms(1; 2)) ms",
    "  Replace All          \(ms(0; 3)) ms / \(ms(1; 3)) ms"'
done
