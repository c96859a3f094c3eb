#!/usr/bin/env bash
# The sizes of the page's files as a browser fetches them: each file's
# bytes, and its bytes compressed by gzip -9, as a server would send it
# precompressed, then the whole page. Every file in the web build's folder
# is one the page serves (the program, the page, its style, manifest, icons
# and service worker), so each is counted. Measures the web build in the
# given folder (default build-web, which `make web` writes); with none
# there it says so on standard error and exits 0, so that `make bench` goes
# on without one.
#   bench/web-sizes.sh [folder]
set -euo pipefail

site=${1:-build-web}
for file in slopewright.wasm slopewright.js index.html; do
  if [ ! -f "$site/$file" ]; then
    echo "web sizes: no web build in $site ($file is missing); \`make web\` makes one" >&2
    exit 0
  fi
done
echo "The page's files in $site (bytes, and gzip -9):"
total_raw=0
total_packed=0
while IFS= read -r -d '' path; do
  file=${path#"$site/"}
  raw=$(stat -c %s "$path")
  packed=$(gzip -9 -c "$path" | wc -c)
  total_raw=$((total_raw + raw))
  total_packed=$((total_packed + packed))
  awk -v file="$file" -v raw="$raw" -v packed="$packed" \
    'BEGIN { printf "  %-22s %8d bytes (%6.1f KB), gzip -9 %8d bytes (%5.1f KB)\n", file, raw, raw / 1000, packed, packed / 1000 }'
done < <(find "$site" -type f -print0 | sort -z)
awk -v raw="$total_raw" -v packed="$total_packed" \
  'BEGIN { printf "  %-22s %8d bytes (%6.1f KB), gzip -9 %8d bytes (%5.1f KB)\n", "the whole page", raw, raw / 1000, packed, packed / 1000 }'
