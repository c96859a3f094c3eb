#!/usr/bin/env bash
# Folds what the fuzz rounds found (<build>/corpus/<target>) into the
# committed corpus (fuzz/corpus/<target>), minimised: libFuzzer's merge keeps
# an input only when it reaches code or paths that the ones before it did
# not. The hand-written seeds (every name that is not a 40-digit SHA-1) stay
# whatever they reach, since they show what an input looks like. The
# installed Gothic face, and for the font parser anything longer than a few
# glyphs, stays out, so no copy of the font file is committed.
#   fuzz/merge-corpus.sh [build dir] [target ...]   (default: every target)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-fuzz}
shift || true
largest_font_input=2048

if [ $# -eq 0 ]; then
  set -- $(cd fuzz/corpus && ls -d */ | tr -d /)
fi
for target in "$@"; do
  committed="fuzz/corpus/$target/"
  binary="$build/fuzz/fuzz_$target"
  if [ ! -x "$binary" ]; then
    echo "merge: $binary is missing (build the fuzz_targets target first)" >&2
    exit 2
  fi
  merged=$(mktemp -d)
  candidates=$(mktemp -d)
  trap 'rm -rf "$merged" "$candidates"' EXIT
  for seed in "$committed"*; do
    name=$(basename "$seed")
    if [[ "$name" =~ ^[0-9a-f]{40}$ ]]; then cp "$seed" "$candidates/"; else cp "$seed" "$merged/"; fi
  done
  if [ -d "$build/corpus/$target" ]; then
    for found in "$build/corpus/$target"/*; do
      [ -f "$found" ] || continue
      [ "$(basename "$found")" = installed-gothic ] && continue
      if [ "$target" = stroke_font ] && [ "$(stat -c %s "$found")" -gt "$largest_font_input" ]; then continue; fi
      cp "$found" "$candidates/"
    done
  fi
  before=$(find "$committed" -type f | wc -l)
  "$binary" -merge=1 -timeout=10 -rss_limit_mb=2048 "$merged" "$candidates" >"$build/merge-$target.log" 2>&1 || {
    echo "merge: $target failed; see $build/merge-$target.log" >&2
    exit 1
  }
  rm -rf "$committed"
  mkdir -p "$committed"
  cp "$merged"/* "$committed"
  echo "merge: $target: $before inputs before, $(find "$committed" -type f | wc -l) now," \
    "$(cat "$committed"* | wc -c) bytes"
  rm -rf "$merged" "$candidates"
  trap - EXIT
done
