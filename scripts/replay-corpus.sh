#!/usr/bin/env bash
# Runs every session of tests/corpus/sessions.txt through a replay binary and
# writes what it produced into OUT_DIR: NAME.png (the last picture), NAME.trace,
# NAME.out (standard output), NAME.status, and NAME.frames/ (a picture at every
# blocking key wait). Two builds behave alike when `diff -r` of their folders
# finds nothing. Each session is run again writing only its last picture
# (NAME.alone.png), the way most replays run: it must be the same file, with
# the same standard output and status, or the script fails. Any further arguments (for example an emulator) go before the
# binary: replay-corpus.sh OUT_DIR qemu-aarch64 -L /usr/aarch64-linux-gnu build/slopewright-replay
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: replay-corpus.sh OUT_DIR [RUNNER...] REPLAY_BINARY" >&2
  exit 2
fi
out=$1
shift
sessions="$(dirname "$0")/../tests/corpus/sessions.txt"
# OUT_DIR is replaced as a whole, so it must be new, empty, or a folder this
# script wrote before (it leaves a marker file there).
if [ -e "$out" ] && { [ ! -d "$out" ] || { [ -n "$(ls -A "$out")" ] && [ ! -e "$out/.replay-corpus" ]; }; }; then
  echo "replay-corpus: $out is not a corpus folder; refusing to replace it (the output folder comes first)" >&2
  exit 2
fi
rm -rf "$out"
mkdir -p "$out"
touch "$out/.replay-corpus"
while IFS=$'\t' read -r name flags script; do
  extra=()
  [ "$flags" != "-" ] && extra=("$flags")
  mkdir -p "$out/$name.frames"
  status=0
  "$@" --keys "$script" "${extra[@]}" --png "$out/$name.png" --trace "$out/$name.trace" \
    --frames "$out/$name.frames" >"$out/$name.out" 2>/dev/null </dev/null || status=$?
  echo "$status" >"$out/$name.status"
  alone=0
  "$@" --keys "$script" "${extra[@]}" --png "$out/$name.alone.png" >"$out/$name.alone.out" 2>/dev/null </dev/null ||
    alone=$?
  if [ "$alone" != "$status" ] || ! cmp -s "$out/$name.alone.out" "$out/$name.out" ||
    ! cmp -s "$out/$name.alone.png" "$out/$name.png"; then
    echo "replay-corpus: $name ends differently when it writes only its last picture" >&2
    differ=1
  fi
  rm "$out/$name.alone.out" "$out/$name.alone.png"
done <"$sessions"
echo "replay-corpus: $(wc -l <"$sessions") sessions written to $out"
exit "${differ:-0}"
