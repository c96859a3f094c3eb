#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds (default 60) from
# its committed seeds in fuzz/corpus/<target>. New inputs the fuzzer finds
# go to <build>/corpus/<target>, never into the committed seeds; a crash,
# leak or sanitizer report leaves its input in <build>/artifacts and makes
# this script fail once every target has had its turn.
#   fuzz/run.sh [seconds] [build dir]
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build=${2:-build-fuzz}
targets=(number_text number_entry key_script stroke_font whole_run replay_options deflate)

mkdir -p "$build/artifacts"
failed=()
for target in "${targets[@]}"; do
  binary="$build/fuzz/fuzz_$target"
  if [ ! -x "$binary" ]; then
    echo "fuzz: $binary is missing (build the fuzz_targets target first)" >&2
    exit 2
  fi
  scratch="$build/corpus/$target"
  mkdir -p "$scratch"
  # The installed Gothic face is the one real font file; it seeds the font
  # parser without being copied into the repository.
  if [ "$target" = stroke_font ] && [ -f /usr/share/hershey-fonts/gothiceng.jhf ]; then
    cp /usr/share/hershey-fonts/gothiceng.jhf "$scratch/installed-gothic"
  fi
  echo "fuzz: $target for ${seconds}s"
  if ! "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
      "$scratch" "fuzz/corpus/$target" >"$build/fuzz-$target.log" 2>&1; then
    failed+=("$target")
    echo "fuzz: $target FAILED; the report:" >&2
    grep -E -A30 'ERROR|runtime error|deadly signal|Timeout|Leak' "$build/fuzz-$target.log" | head -60 >&2
  fi
  grep -E '^stat::number_of_executed_units|^Done' "$build/fuzz-$target.log" | tail -1
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: findings in ${failed[*]}; inputs in $build/artifacts" >&2
  exit 1
fi
echo "fuzz: no findings"
