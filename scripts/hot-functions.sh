#!/usr/bin/env bash
# Writes programs/replay/hot-functions.txt: every function the replay tool
# runs in a few typical runs (a graph to PNG, ending at the key wait after
# it and after its last key; the equation mode with its trace), as linker
# symbols. The static replay is linked with its functions
# in this order (cmake/Components.cmake), so the code a run uses lies in a
# few stretches of the binary and a run maps in only those pages, not every
# page a run's scattered functions share with code it never runs (the
# batch, the words, the tool's refusals). A function missing from the list
# costs a page or so, never a wrong result: regenerate it after large
# changes to what a run calls.
#   scripts/hot-functions.sh [Release build dir]   (needs valgrind)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-rel}
replay=$build/slopewright-replay
list=programs/replay/hot-functions.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

runs=(
  "--keys|  c1{Enter}2{Enter}4{Enter}3{Enter}|--png|$work/a.png"
  "--keys|  c1{Enter}2{Enter}4{Enter}3{Enter}  |--png|$work/b.png"
  "--keys|  e1{Enter}2{Enter}3{Enter} |--png|$work/c.png|--trace|$work/c.trace"
)
n=0
for run in "${runs[@]}"; do
  IFS='|' read -ra arguments <<<"$run"
  n=$((n + 1))
  valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/run-$n.out" "$replay" "${arguments[@]}" \
    >/dev/null 2>&1 || true
done

# Every function callgrind saw, sorted so the list changes only when the
# functions do; recursion marks ('2) and unnamed addresses go. The cold parts GCC splits off a function
# (F.cold: its throws, its failures) follow it. A run outside valgrind also
# sets up the vDSO, which valgrind does not give, and takes a lock or two.
# Then every variant of each string function a run calls: the one chosen at
# start-up depends on the processor (valgrind's has no AVX-512).
cat "$work"/run-*.out | sed -nE "s/^c?fn=\([0-9]+\) (.*)/\1/p" | sed -E "s/'[0-9]+$//" |
  grep -v -e '^0x' -e '^(below main)' | LC_ALL=C sort -u >"$work/ran"
nm "$replay" | awk '$2 ~ /^[tTwW]$/ { print $3 }' | sort -u >"$work/functions"
nm "$replay" | awk '$2 == "i" { print $3 }' | sort -u | grep -Fxf "$work/ran" >"$work/chosen" || true
{
  while read -r name; do
    echo "$name"
    grep -Fx "$name.cold" "$work/functions" || true
  done <"$work/ran"
  printf '%s\n' _dl_new_object _dl_setup_hash _dl_lookup_symbol_x do_lookup_x pthread_mutex_lock \
    pthread_mutex_unlock free_mem
  while read -r chosen; do grep -E "^__${chosen}_" "$work/functions" || true; done <"$work/chosen"
} | awk '!seen[$0]++' >"$list"
echo "hot-functions: $(wc -l <"$list") functions in $list"
