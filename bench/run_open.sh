#!/usr/bin/env bash
# The program's own open of a big document, measured as the user meets it:
# the program started on the file under Xvfb, the CPU time of its whole
# process (every thread, user and system) until it is quiet, less that of the
# program started with no document; beside it libxml2's bare parse of the
# same file (xmlReadFile, then xmlFreeDoc) in a process of its own
# (bench_bare_parse). They take turns, QN_BENCH_REPS rounds (3 unless set,
# never fewer), and each figure is the median of its rounds. Peak memory is
# the process's resident high-water mark once it is quiet.
#
# "Quiet": the process used less than 20 ms of CPU in the last second; its
# figure is its CPU time when that second began (the clock time then is
# printed as "quiet after"). The documents are the benchmarks' generated
# ones (bench/documents.h), written once for the run. The load average is
# printed at the start and the end of each size: the machine may be shared.
#
# Several builds of the program, separated by commas, are measured in the
# same rounds, taking turns (before and after a change, say): each gets its
# lines, beside the one bare parse.
#
# With QN_OPEN_SHOTS=<folder>, the first open of each size and build also
# leaves screenshots of the whole screen taken 0.5, 1 and 2 s after the
# program was started (open-<size>-<build>-<seconds>s.png, builds numbered
# from 1).
#
# Usage: bench/run_open.sh [program[,program...]] [sizes in MiB...]   (build/quillnode; 50 200)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
IFS=',' read -r -a progs <<<"${1:-$root/build/quillnode}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(50 200)
reps="${QN_BENCH_REPS:-3}"
[ "$reps" -lt 3 ] && reps=3
benchbin="${QN_BENCH_BIN:-$root/build/bench}"
bare="$benchbin/bench_bare_parse"
writer="$benchbin/bench_write_document"
shots="${QN_OPEN_SHOTS:-}"
for p in "${progs[@]}" "$bare" "$writer"; do
  [ -x "$p" ] || { echo "run_open.sh: $p is missing (build first: bash scripts/build.sh)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "run_open.sh: Xvfb is missing (apt-get install xvfb)" >&2; exit 1; }
if [ -n "$shots" ]; then
  command -v import >/dev/null || { echo "run_open.sh: import is missing (apt-get install imagemagick)" >&2; exit 1; }
  mkdir -p "$shots"
fi

work="$(mktemp -d)"
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# An X server of this run's own, on the first free display from :70.
n=70
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
export DISPLAY=":$n"
unset QT_QPA_PLATFORM

tick_ms=$((1000 / $(getconf CLK_TCK)))
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# The whole process's CPU time in ms (its threads, the ended ones too).
cpu_ms() { awk -v t="$tick_ms" '{ print ($14 + $15) * t }' "/proc/$1/stat" 2>/dev/null; }
peak_kib() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status" 2>/dev/null; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

# Starts the program (on the file, when one is given) with settings of its
# own, waits until it is quiet and prints "cpu_ms peak_KiB quiet_after_ms";
# with a screenshot prefix, takes the screenshots meanwhile.
measure_program() {
  local prog="$1" file="$2" shotprefix="${3:-}" config
  config="$(mktemp -d "$work/config.XXXX")"
  local start pid
  start="$(now_ms)"
  XDG_CONFIG_HOME="$config" "$prog" ${file:+"$file"} >/dev/null 2>&1 &
  pid=$!
  if [ -n "$shotprefix" ]; then
    for s in 0.5 1 2; do
      (sleep "$s"; import -window root "$shotprefix-${s}s.png" 2>/dev/null) &
    done
  fi
  # One sample every 50 ms; quiet when the last 20 samples (a second) added
  # less than 20 ms.
  local -a cpu=() at=()
  local i=0 c
  while true; do
    sleep 0.05
    c="$(cpu_ms "$pid")"
    [ -z "$c" ] && { echo "run_open.sh: the program ended before it was quiet" >&2; return 1; }
    cpu[i]="$c"
    at[i]="$(now_ms)"
    if [ "$i" -ge 20 ] && [ $((c - cpu[i - 20])) -lt 20 ]; then
      local figure="${cpu[i - 20]}" quiet=$((at[i - 20] - start)) peak
      peak="$(peak_kib "$pid")"
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      wait 2>/dev/null || true  # the screenshots
      echo "$figure $peak $quiet"
      return 0
    fi
    i=$((i + 1))
    if [ $(($(now_ms) - start)) -gt 600000 ]; then
      echo "run_open.sh: not quiet after 10 minutes" >&2
      kill "$pid" 2>/dev/null || true
      return 1
    fi
  done
}

for mb in "${sizes[@]}"; do
  doc="$work/big$mb.xml"
  "$writer" "$mb" "$doc"
  file_mib="$(awk -v b="$(stat -c %s "$doc")" 'BEGIN { printf "%.1f", b / 1048576 }')"
  load_start="$(load)"
  declare -A empty_cpu=() empty_peak=() open_cpu=() open_peak=() open_quiet=()
  bare_cpu=() bare_peak=()
  for ((r = 0; r < reps; r++)); do
    out="$("$bare" "$doc")"
    bare_cpu+=("$(awk '/^cpu_ms/ { print $2 }' <<<"$out")")
    bare_peak+=("$(awk '/^peak_KiB/ { print $2 }' <<<"$out")")
    for ((k = 0; k < ${#progs[@]}; k++)); do
      read -r c p _ < <(measure_program "${progs[k]}" "")
      empty_cpu[$k]+="$c " empty_peak[$k]+="$p "
      prefix=""
      [ -n "$shots" ] && [ "$r" -eq 0 ] && prefix="$shots/open-$mb-$((k + 1))"
      read -r c p q < <(measure_program "${progs[k]}" "$doc" "$prefix")
      open_cpu[$k]+="$c " open_peak[$k]+="$p " open_quiet[$k]+="$q "
    done
  done
  med() { tr ' ' '\n' <<<"$*" | grep . | median; }
  b="$(med "${bare_cpu[*]}")" bp="$(med "${bare_peak[*]}")"
  printf '%s MiB document (the file %s MiB): medians of %d rounds taking turns; load %s at the start, %s at the end\n' \
    "$mb" "$file_mib" "$reps" "$load_start" "$(load)"
  awk -v b="$b" -v bp="$bp" -v bs="${bare_cpu[*]}" 'BEGIN {
    printf "  %8.0f ms CPU  peak %5.0f MiB   bare parse: libxml2 reads the file into its tree and frees it, a process of its own (runs: %s)\n", b, bp / 1024, bs }'
  for ((k = 0; k < ${#progs[@]}; k++)); do
    [ ${#progs[@]} -gt 1 ] && printf '  build %d: %s\n' "$((k + 1))" "${progs[k]}"
    e="$(med "${empty_cpu[$k]}")" ep="$(med "${empty_peak[$k]}")"
    o="$(med "${open_cpu[$k]}")" op="$(med "${open_peak[$k]}")" oq="$(med "${open_quiet[$k]}")"
    awk -v b="$b" -v e="$e" -v ep="$ep" -v o="$o" -v op="$op" -v oq="$oq" -v f="$file_mib" \
      -v es="${empty_cpu[$k]}" -v os="${open_cpu[$k]}" 'BEGIN {
      if (op - ep < f * 1024 / 2) printf "  (the open held less than half the file more than the empty start: was the document read?)\n"
      printf "  %8.0f ms CPU  peak %5.0f MiB   empty start: the program started with no document, until quiet (runs: %s)\n", e, ep / 1024, es
      printf "  %8.0f ms CPU  peak %5.0f MiB   open: the program started on the file, until quiet, window on the list (runs: %s)\n", o, op / 1024, os
      printf "  %8.0f ms CPU  %6.2f x the bare parse   the open less the empty start; quiet %.1f s after the start\n", o - e, (o - e) / b, oq / 1000
      printf "                  peak %.2f x the file   the open'"'"'s peak memory against the file'"'"'s size\n", op / 1024 / f
    }'
  done
  unset empty_cpu empty_peak open_cpu open_peak open_quiet
done
