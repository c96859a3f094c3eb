#!/usr/bin/env bash
# Every figure of docs/figures.md that `make bench` gives, in this order:
# the benchmarks inside one process (Google Benchmark), whole replay
# processes against the C libpng reference, a process that only writes the
# file and gnuplot, the peak memory (the process's own high-water mark) of
# the typical run writing its picture, of a 10,000-wait session writing
# every frame and the trace and of a 1,000,000-key session, that session's
# trace against dd copying the same bytes, a session writing a frame at each
# of 3,000 waits against the file-writing limit and what an fsync before
# each rename would cost it, a batch of 3,000 graphs against a process per
# graph, gnuplot and the file system's limit (at --jobs 1, 2, 4, 8 and one a
# processor; with the peak memory of a
# 1,000-line and a 100,000-line batch), and the sizes of the page's files
# when a web build is in the web folder (`make web` first). Everything is
# built in a Release build of its own; CMAKEFLAGS, when set, is passed to
# its configuration.
#   bench/run.sh [build dir] [web folder] [jobs]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-bench}
website=${2:-build-web}
jobs=${3:-$(nproc)}
# CMAKEFLAGS holds several flags, as make passes them: split on blanks.
read -ra cmake_flags <<<"${CMAKEFLAGS:-}"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSLOPEWRIGHT_BENCH=ON -DSLOPEWRIGHT_WINDOW=OFF \
  "${cmake_flags[@]}" >/dev/null
cmake --build "$build" --target slopewright-bench peak-memory png-reference file-write-floor whole-process \
  sync-before-rename file-write-limit batch-throughput trace-against-copy slopewright-replay -j "$jobs"

"$build/bench/slopewright-bench"

# Whole processes are timed as installed copies: a program runs a few
# percent slower straight from the linker's output file while that is still
# in memory as written.
mkdir -p "$build/whole-process" "$build/installed"
install -m 755 "$build/slopewright-replay" "$build/bench/png-reference" "$build/bench/file-write-floor" \
  "$build/bench/file-write-limit" "$build/installed/"
replay=$build/installed/slopewright-replay
"$build/bench/whole-process" "$replay" "$build/installed/png-reference" "$build/installed/file-write-floor" \
  "$build/whole-process"

echo "Peak memory of one replay process:"
"$build/bench/peak-memory" "the typical run, its picture written" "$replay" \
  --keys '  c1{Enter}2{Enter}4{Enter}3{Enter}  ' --png "$build/typical-run.png"
# Two keys for the title and the credits, 10,000 waits at the menu (a key
# it does not take), then the typical run and the keys after its graph.
{
  printf '  '
  head -c 10000 /dev/zero | tr '\0' x
  printf 'c1\n2\n4\n3\n  '
} >"$build/long-session.keys"
"$build/bench/peak-memory" "a 10,000-wait session, every frame and the trace written" "$replay" \
  --keys-file "$build/long-session.keys" --frames "$build/long-session-frames" --trace "$build/long-session.trace"
# A million keys: the mode's key, then 999,997 digits typed at the first
# question, where the keys run out (status 3).
{
  printf '  c'
  head -c 999997 /dev/zero | tr '\0' 1
} >"$build/million-keys.keys"
"$build/bench/peak-memory" "a 1,000,000-key session" "$replay" \
  --keys-file "$build/million-keys.keys" --png "$build/million-keys.png" 2>/dev/null || [ $? -eq 3 ]

"$build/bench/trace-against-copy" "$replay" "$build/long-session.keys" "$build/trace-against-copy"

# 3,000 waits at the menu, a frame written at each.
{
  printf '  '
  head -c 3000 /dev/zero | tr '\0' ' '
} >"$build/menu-session.keys"
"$build/bench/sync-before-rename" "$replay" "$build/menu-session.keys" "$build/sync-before-rename"

rm -rf "$build/batch" && mkdir -p "$build/batch"
"$build/bench/batch-throughput" "$replay" "$build/installed/file-write-limit" "$build/batch"

bench/web-sizes.sh "$website"
