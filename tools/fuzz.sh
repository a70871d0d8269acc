#!/bin/sh
# Runs the fuzz targets of the sanitizer build (built first by
# tools/sanitize.sh --build), all at the same time, each on its own corpus.
#
#   tools/fuzz.sh                   every target for its bounded number of
#                                   inputs, at most 90 s (what CI runs),
#                                   fixed seed
#   tools/fuzz.sh --time 1800       every target for 30 minutes (a long run)
#   tools/fuzz.sh --time 600 stage wav   only these targets
#   tools/fuzz.sh --runs 100000     every target for that many inputs
#
# A corpus grows in build-asan/fuzz/corpus/<target> from the seeds made out
# of the game data (build-asan/fuzz/seeds/<target>) and is kept for the next
# run. A target stops at its first finding: the report is in
# build-asan/fuzz/logs/<target>.log, the input in
# build-asan/fuzz/crashes/<target>/. Status 1 when any target found one.
# Without libFuzzer (GCC) each target only runs over its seeds and corpus.
set -e
cd "$(dirname "$0")/.."
BUILD=build-asan
FUZZ=$BUILD/fuzz
# The bounded run stops a target after this long even before its count of
# inputs (a slow stretch of inputs must not hold CI up).
CI_SECONDS=90

mode=ci
amount=""
targets=""
while [ $# -gt 0 ]; do
  case "$1" in
    --time) mode=time amount=$2; shift 2 ;;
    --runs) mode=runs amount=$2; shift 2 ;;
    -h|--help) sed -n '2,19p' "$0"; exit 0 ;;
    -*) echo "tools/fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets="$targets $1"; shift ;;
  esac
done

tools/sanitize.sh --build
engine=$(cat "$FUZZ/engine.txt")
[ -n "$targets" ] || targets=$(cat "$FUZZ/targets.txt")

# target: longest input, largest single allocation in MB (the game needs
# far less; a picture may take 1 GB by the layer's design), inputs of the
# bounded run (about a minute each on one core under the sanitizers).
settings() {
  case "$1" in
    stage)       echo 8192 512 600 ;;
    config)      echo 1024 512 60000 ;;
    wav)         echo 16384 512 20000 ;;
    mp3)         echo 16384 512 16000 ;;
    png)         echo 65536 2048 30000 ;;
    input)       echo 4096 512 60000 ;;
    leaderboard) echo 4096 512 8000 ;;
    *) echo "tools/fuzz.sh: no target $1" >&2; exit 2 ;;
  esac
}

mkdir -p "$FUZZ/logs"
start_all=$(date +%s)
for t in $targets; do
  set -- $(settings "$t")
  max_len=$1 malloc_limit=$2 ci_runs=$3
  mkdir -p "$FUZZ/corpus/$t" "$FUZZ/crashes/$t"
  case $mode in
    ci) limit="-runs=$ci_runs -max_total_time=$CI_SECONDS -seed=1" ;;
    runs) limit="-runs=$amount" ;;
    time) limit="-max_total_time=$amount" ;;
  esac
  (
    s=$(date +%s)
    status=0
    "$FUZZ/fuzz_$t" $limit -max_len="$max_len" -timeout=30 -rss_limit_mb=2048 -malloc_limit_mb="$malloc_limit" \
      -print_final_stats=1 \
      -artifact_prefix="$FUZZ/crashes/$t/" "$FUZZ/corpus/$t" "$FUZZ/seeds/$t" \
      > "$FUZZ/logs/$t.log" 2>&1 || status=$?
    echo "$status $(( $(date +%s) - s ))" > "$FUZZ/logs/$t.result"
  ) &
done
wait

failed=0
printf '%-12s %9s %8s %8s %7s  %s\n' target inputs seconds exec/s corpus result
for t in $targets; do
  set -- $(cat "$FUZZ/logs/$t.result")
  status=$1 seconds=$2
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$FUZZ/logs/$t.log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$FUZZ/logs/$t.log" | tail -1)
  if [ "$engine" = driver ]; then
    runs=$(sed -n 's/^Done \([0-9]*\) inputs.*/\1/p' "$FUZZ/logs/$t.log" | tail -1)
  fi
  corpus=$(ls "$FUZZ/corpus/$t" | wc -l)
  if [ "$status" = 0 ]; then
    result=ok
  else
    result="FOUND (status $status): see $FUZZ/logs/$t.log"
    failed=1
  fi
  printf '%-12s %9s %8s %8s %7s  %s\n' "$t" "${runs:--}" "$seconds" "${speed:--}" "$corpus" "$result"
done
echo "fuzzing ($engine): $(( $(date +%s) - start_all )) s in all"
if [ $failed = 1 ]; then
  for t in $targets; do
    set -- $(cat "$FUZZ/logs/$t.result")
    [ "$1" = 0 ] && continue
    echo "---- $t"
    grep -E -A25 '^==[0-9]+==|runtime error|^SUMMARY|deadly signal|out-of-memory|timeout after' "$FUZZ/logs/$t.log" | head -60
  done
fi
exit $failed
