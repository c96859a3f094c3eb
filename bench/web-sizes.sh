#!/usr/bin/env bash
# The sizes of the page's files as a browser fetches them: each file's
# bytes, and its bytes compressed by gzip -9, as a server would send it
# precompressed, and the brotli copy `make web` wrote beside it when there
# is one (FILE.br), then the whole page. Every file in the web build's
# folder but those copies (FILE.gz, FILE.br) is one the page serves (the
# program, the page, its style, manifest, icons and service worker), so
# each is counted once. Measures the web build in the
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
echo "The page's files in $site (bytes, gzip -9, and as sent with the brotli copy):"
total_raw=0
total_packed=0
total_brotli=0
while IFS= read -r -d '' path; do
  file=${path#"$site/"}
  raw=$(stat -c %s "$path")
  packed=$(gzip -9 -c "$path" | wc -c)
  # The brotli copy where there is one, else the file as it is (a PNG).
  brotli=$raw
  [ -f "$path.br" ] && brotli=$(stat -c %s "$path.br")
  total_raw=$((total_raw + raw))
  total_packed=$((total_packed + packed))
  total_brotli=$((total_brotli + brotli))
  awk -v file="$file" -v raw="$raw" -v packed="$packed" -v brotli="$brotli" \
    'BEGIN { printf "  %-22s %8d bytes (%6.1f KB), gzip -9 %8d bytes (%5.1f KB), as sent with brotli %5.1f KB\n", file, raw, raw / 1000, packed, packed / 1000, brotli / 1000 }'
done < <(find "$site" -type f ! -name '*.gz' ! -name '*.br' -print0 | sort -z)
awk -v raw="$total_raw" -v packed="$total_packed" -v brotli="$total_brotli" \
  'BEGIN { printf "  %-22s %8d bytes (%6.1f KB), gzip -9 %8d bytes (%5.1f KB), as sent with brotli %5.1f KB\n", "the whole page", raw, raw / 1000, packed, packed / 1000, brotli / 1000 }'
