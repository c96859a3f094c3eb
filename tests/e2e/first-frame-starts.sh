#!/usr/bin/env bash
# Times many fresh starts of the window program to its first frame in one
# virtual X server (Xvfb), with e2e-first-frame, and prints the medians.
#
#   first-frame-starts.sh BUILD_DIR STARTS [PROGRAM...]
#
# Without PROGRAM, times BUILD_DIR/slopewright. With several, starts them in
# turn, one start each per round, so that they share the machine's load,
# and prints a line for each: the first frame's median, fastest and slowest
# time, the median time at which the window was mapped, and the median
# resident memory and threads at the first frame. Runs as the calling user
# (for whom the program may keep a compose cache; root keeps none).
# Exit status 0, 1 when a start fails, 2 on misuse, 77 without Xvfb.
set -uo pipefail
. "$(dirname "$0")/virtual-display.sh"

if [ $# -lt 2 ] || ! [[ $2 =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: first-frame-starts.sh BUILD_DIR STARTS [PROGRAM...]" >&2
  exit 2
fi
build=$1 starts=$2
shift 2
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=("$build/slopewright")
command -v Xvfb >/dev/null || { echo "first-frame-starts: Xvfb is not installed" >&2; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/slopewright-starts.XXXXXX")
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

start_virtual_display 800x600 "$work" || { echo "first-frame-starts: Xvfb did not start" >&2; exit 1; }
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

"$build/slopewright-replay" --keys '' --png "$work/title.png" >/dev/null 2>&1
[ -s "$work/title.png" ] || { echo "first-frame-starts: the replay tool drew no title" >&2; exit 1; }

# One start of program $1, its figures appended to $2.
time_start() {
  local program=$1 figures=$2 window first_frame mapped resident threads
  rm -f "$work/report"
  mkfifo "$work/report"
  "$build/tests/e2e-first-frame" "$work/title.png" "$work/stdout" "$work/stderr" "$program" \
    >"$work/report" 2>"$work/timing.err" &
  local timer=$!
  if ! read -r window first_frame mapped resident threads <"$work/report"; then
    echo "first-frame-starts: $program: $(cat "$work/timing.err")" >&2
    exit 1
  fi
  echo "$first_frame $mapped $resident $threads" >>"$figures"
  "$build/tests/e2e-close-window" "$window"
  wait "$timer"
}

for _ in $(seq "$starts"); do
  for i in "${!programs[@]}"; do time_start "${programs[$i]}" "$work/figures.$i"; done
done

for i in "${!programs[@]}"; do
  median() { sort -n -k"$1" "$work/figures.$i" | awk -v k="$1" '{v[NR] = $k} END {print v[int((NR + 1) / 2)]}'; }
  printf '%s: %d starts, first frame median %s ms (%s to %s), mapped at %s ms; %s KiB resident, %s threads\n' \
    "${programs[$i]}" "$starts" "$(median 1)" "$(sort -n "$work/figures.$i" | head -1 | cut -d' ' -f1)" \
    "$(sort -n "$work/figures.$i" | tail -1 | cut -d' ' -f1)" "$(median 2)" "$(median 3)" "$(median 4)"
done
