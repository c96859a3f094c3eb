#!/usr/bin/env bash
# The sizes of the page's files as a browser fetches them: each file's
# bytes, and its bytes compressed by gzip -9, as a server would send it
# precompressed. Measures the web build in the given folder (default
# build-web, which `make web` writes); with none there it says so on
# standard error and exits 0, so that `make bench` goes on without one.
#   bench/web-sizes.sh [folder]
set -euo pipefail

site=${1:-build-web}
files=(slopewright.wasm slopewright.js index.html)
for file in "${files[@]}"; do
  if [ ! -f "$site/$file" ]; then
    echo "web sizes: no web build in $site ($file is missing); \`make web\` makes one" >&2
    exit 0
  fi
done
echo "The page's files in $site (bytes, and gzip -9):"
for file in "${files[@]}"; do
  raw=$(stat -c %s "$site/$file")
  packed=$(gzip -9 -c "$site/$file" | wc -c)
  awk -v file="$file" -v raw="$raw" -v packed="$packed" \
    'BEGIN { printf "  %-18s %8d bytes (%6.1f KB), gzip -9 %8d bytes (%5.1f KB)\n", file, raw, raw / 1000, packed, packed / 1000 }'
done
