#!/usr/bin/env bash
# Drives the real slopewright window in a virtual X server (Xvfb) with
# xdotool, and checks its pictures against the replay tool's and its endings.
#
#   window_e2e.sh SCENARIO SLOPEWRIGHT REPLAY PICTURE_CHECK CLOSE_WINDOW
#
# SCENARIO is one of: coordinates-run, break-at-menu, f9-at-menu,
# close-during-pause, sigint-during-pause, no-display, window-keys,
# runtime-error.
# Exit status 0 when the scenario passes, 77 when Xvfb or xdotool is not
# installed (the test is then skipped), 1 otherwise.
set -uo pipefail
# Job control: started in the background, the program keeps SIGINT's default
# handling (a shell without it would make the program ignore SIGINT).
set -m

scenario=$1 slopewright=$2 replay=$3 picture_check=$4 close_window=$5

work=$(mktemp -d "${TMPDIR:-/tmp}/slopewright-e2e.XXXXXX")
xvfb_pid=
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  if [ "${passed:-0}" = 1 ]; then rm -rf "$work"; else echo "files kept in $work"; fi
}
trap cleanup EXIT

fail() {
  echo "FAIL ($scenario): $*"
  [ -s "$work/stderr" ] && { echo "--- the program's standard error:"; cat "$work/stderr"; }
  exit 1
}

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# A screen on which the whole-factor scale is 1: 768 / 480 < 2.
start_x_server() {
  for tool in Xvfb xdotool xwd; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is not installed (scripts/setup.sh installs xvfb, xdotool and x11-apps)"
      exit 77
    fi
  done
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
  done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -1 "$work/display")"
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}

start_program() {
  "$slopewright" >"$work/stdout" 2>"$work/stderr" &
  program_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Slopewright$' | head -1)
  [ -n "$window" ] || fail "no window titled Slopewright appeared"
  xdotool windowmove "$window" 0 0
  xdotool windowfocus --sync "$window"
}

# Waits for the program to end, at most $1 milliseconds; sets status and
# ended_after (milliseconds).
wait_for_end() {
  local limit=$1 start
  start=$(now_ms)
  while kill -0 "$program_pid" 2>/dev/null && ! grep -q '^[0-9]* ([^)]*) Z' "/proc/$program_pid/stat" 2>/dev/null; do
    (( $(now_ms) - start > limit )) && fail "the program was still running after $limit ms"
    sleep 0.01
  done
  ended_after=$(( $(now_ms) - start ))
  wait "$program_pid"
  status=$?
  program_pid=
}

# Waits until the window shows, pixel for pixel, the picture the replay tool
# draws for the key script $1 (where that script runs out of keys).
wait_for_picture() {
  local keys=$1 limit_ms=$2 start verdict=
  "$replay" --keys "$keys" --png "$work/expected.png" >/dev/null
  [ -s "$work/expected.png" ] || fail "the replay tool drew no picture for '$keys'"
  start=$(now_ms)
  while (( $(now_ms) - start < limit_ms )); do
    xwd -silent -id "$window" >"$work/shot.xwd" 2>/dev/null
    if verdict=$("$picture_check" "$work/shot.xwd" "$work/expected.png"); then return 0; fi
    sleep 0.2
  done
  fail "the window never showed the picture for '$keys': $verdict"
}

# Waits until the window no longer shows the picture the replay tool draws
# for the key script $1.
wait_for_picture_change() {
  local keys=$1 limit_ms=$2 start
  "$replay" --keys "$keys" --png "$work/previous.png" >/dev/null
  start=$(now_ms)
  while (( $(now_ms) - start < limit_ms )); do
    xwd -silent -id "$window" >"$work/shot.xwd" 2>/dev/null
    "$picture_check" "$work/shot.xwd" "$work/previous.png" >/dev/null || return 0
    sleep 0.1
  done
  fail "the window kept showing the picture for '$keys'"
}

expect_ending() {
  local expected_status=$1 expected_stdout=$2
  [ "$status" = "$expected_status" ] || fail "exit status $status, expected $expected_status"
  [ "$(cat "$work/stdout")" = "$expected_stdout" ] || fail "standard output was '$(cat -A "$work/stdout")'"
}

case $scenario in
  coordinates-run)
    start_x_server
    start_program
    # The title, then keys typed during the credits' pause, which are kept.
    xdotool key space
    xdotool key Return c 1 Return 2 Return 4 Return 3 Return
    wait_for_picture ' {Enter}c1{Enter}2{Enter}4{Enter}3{Enter}' 30000
    xdotool key space
    xdotool key space
    wait_for_end 15000
    expect_ending 0 ""
    ;;
  break-at-menu)
    start_x_server
    start_program
    xdotool key space Return
    wait_for_picture ' {Enter}' 30000
    xdotool key ctrl+Pause
    wait_for_end 5000
    expect_ending 255 ""
    ;;
  f9-at-menu)
    start_x_server
    start_program
    xdotool key space Return
    wait_for_picture ' {Enter}' 30000
    xdotool key F9
    # The Coordinates mode's first prompt.
    wait_for_picture ' {Enter}c' 5000
    xdotool key ctrl+Pause
    wait_for_end 5000
    expect_ending 255 ""
    ;;
  close-during-pause | sigint-during-pause)
    start_x_server
    start_program
    wait_for_picture '' 5000
    xdotool key space
    # The opening credits are shown as their ten-second pause begins.
    wait_for_picture_change '' 5000
    sleep 0.5
    if [ "$scenario" = close-during-pause ]; then
      "$close_window" "$window"
    else
      kill -INT "$program_pid"
    fi
    wait_for_end 1000
    expect_ending 255 ""
    echo "ended ${ended_after} ms after the request"
    ;;
  window-keys)
    # Alt+Enter and PrintScreen belong to the window: neither reaches the
    # number being typed. The picture goes to the pictures folder.
    export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
    unset XDG_PICTURES_DIR
    mkdir -p "$HOME"
    start_x_server
    start_program
    xdotool key space Return c 1
    wait_for_picture ' {Enter}c1' 30000
    # Into full screen and back (with no window manager, only the way back
    # shows), then a picture of the prompt.
    xdotool key alt+Return alt+Return Print
    xdotool key 2
    wait_for_picture ' {Enter}c12' 30000
    saved=$(sed -n 's/^slopewright: saved the picture as //p' "$work/stderr")
    [ -n "$saved" ] || fail "PrintScreen said nothing about a picture"
    [ "$(dirname "$saved")" = "$HOME/Pictures" ] || fail "the picture went to $saved"
    "$replay" --keys ' {Enter}c1' --png "$work/expected.png" >/dev/null
    "$picture_check" "$saved" "$work/expected.png" || fail "the saved picture is not the window's"
    xdotool key ctrl+Pause
    wait_for_end 5000
    expect_ending 255 ""
    ;;
  runtime-error)
    # The error's picture stays until a key.
    start_x_server
    start_program
    xdotool key space Return c x Return
    wait_for_picture ' {Enter}cx{Enter}' 30000
    sleep 1
    kill -0 "$program_pid" || fail "the window closed before a key was pressed"
    xdotool key space
    wait_for_end 1000
    expect_ending 106 "$("$replay" --keys ' {Enter}cx{Enter}')"
    grep -qxF "slopewright: the first X coordinate, 'x', is not a number" "$work/stderr" ||
      fail "no explanation on standard error: '$(cat "$work/stderr")'"
    ;;
  no-display)
    # Without XDG_RUNTIME_DIR, a desktop's Wayland socket cannot be found either.
    env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER "$slopewright" >"$work/stdout" 2>"$work/stderr" &
    program_pid=$!
    wait_for_end 10000
    [ "$status" = 1 ] || fail "exit status $status, expected 1"
    printf 'VDR Error: Graphics not initialized (use InitGraph)\r\n' | cmp -s - "$work/stdout" ||
      fail "standard output was '$(cat -A "$work/stdout")'"
    ;;
  *)
    echo "unknown scenario $scenario"
    exit 2
    ;;
esac
passed=1
echo "PASS ($scenario)"
