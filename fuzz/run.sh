#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds (default 60) from
# its committed corpus in fuzz/corpus/<target>, up to the given number of
# targets at once (default 1, one after another). New inputs the fuzzer
# finds go to <build>/corpus/<target>, never into the committed corpus
# (fuzz/merge-corpus.sh folds them in); a crash, leak or sanitizer report
# leaves its input in <build>/artifacts and makes this script fail once
# every target has had its turn.
#   fuzz/run.sh [seconds] [build dir] [targets at once]
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build=${2:-build-fuzz}
at_once=${3:-1}
targets=(number_text number_entry key_script stroke_font whole_run replay_options deflate batch_list output_names)

# One target's round; its log is <build>/fuzz-<target>.log.
fuzz_one() {
  local target=$1
  local binary="$build/fuzz/fuzz_$target"
  local scratch="$build/corpus/$target"
  mkdir -p "$scratch"
  # The installed Gothic face is the one real font file; it seeds the font
  # parser without being copied into the repository.
  if [ "$target" = stroke_font ] && [ -f /usr/share/hershey-fonts/gothiceng.jhf ]; then
    cp /usr/share/hershey-fonts/gothiceng.jhf "$scratch/installed-gothic"
  fi
  "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
    "$scratch" "fuzz/corpus/$target" >"$build/fuzz-$target.log" 2>&1
}

# What one finished round says: its executions and coverage, or its report.
report_one() {
  local target=$1 status=$2
  local log="$build/fuzz-$target.log"
  if [ "$status" -ne 0 ]; then
    failed+=("$target")
    echo "fuzz: $target FAILED; the report:" >&2
    grep -E -A30 'ERROR|runtime error|deadly signal|Timeout|Leak' "$log" | head -60 >&2
  fi
  local runs cov
  runs=$(grep -E '^stat::number_of_executed_units' "$log" | tail -1 | awk '{print $2}')
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' "$log" | tail -1)
  echo "fuzz: $target done: ${runs:-?} runs, ${cov:-no coverage line}"
}

mkdir -p "$build/artifacts"
for target in "${targets[@]}"; do
  if [ ! -x "$build/fuzz/fuzz_$target" ]; then
    echo "fuzz: $build/fuzz/fuzz_$target is missing (build the fuzz_targets target first)" >&2
    exit 2
  fi
done

failed=()
declare -A running=()  # process id -> target
for target in "${targets[@]}"; do
  while [ ${#running[@]} -ge "$at_once" ]; do
    wait -n -p finished "${!running[@]}"
    status=$?
    report_one "${running[$finished]}" "$status"
    unset "running[$finished]"
  done
  echo "fuzz: $target for ${seconds}s"
  fuzz_one "$target" &
  running[$!]=$target
done
while [ ${#running[@]} -gt 0 ]; do
  wait -n -p finished "${!running[@]}"
  status=$?
  report_one "${running[$finished]}" "$status"
  unset "running[$finished]"
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: findings in ${failed[*]}; inputs in $build/artifacts" >&2
  exit 1
fi
echo "fuzz: no findings"
