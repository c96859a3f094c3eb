#!/usr/bin/env bash
# Drives the real slopewright window in a virtual X server (Xvfb) with
# xdotool, and checks its pictures against the replay tool's and its endings.
#
#   window_e2e.sh SCENARIO SLOPEWRIGHT REPLAY PICTURE_CHECK CLOSE_WINDOW FIRST_FRAME KEY_STORM FULL_SCREEN_CHECK
#
# SCENARIO is one of: coordinates-run, break-at-menu, f9-at-menu,
# close-during-pause, sigint-during-pause, sighup-during-pause, no-display,
# window-keys, runtime-error, runtime-error-sigterm, burst-then-break, burst-then-sigint,
# burst-then-close, titles, copy-equation, fit-laptop-screen, framed-1366x768,
# framed-1280x800, framed-1920x1080, record-replay,
# record-break-in-pause, picture-folder-unusable, first-frame,
# broken-stdout, stalled-stdout-sigterm, stalled-stderr-sigterm, closed-streams-key, closed-streams-sigterm,
# closed-streams-error-sigterm, record-to-full, record-unwritable,
# record-to-unread-fifo, storm-then-run, storm-then-sigterm,
# storm-then-close, storm-then-break, destroyed-window, killed-window, server-gone,
# killed-window-after-error, full-screen-words,
# full-screen-below, full-screen-error-on-terminal.
# Exit status 0 when the scenario passes, 77 when Xvfb or xdotool is not
# installed (or openbox, for the framed and full-screen scenarios: the test
# is then skipped), 1 otherwise.
set -uo pipefail
. "$(dirname "$0")/virtual-display.sh"
# Job control: started in the background, the program keeps SIGINT's default
# handling (a shell without it would make the program ignore SIGINT).
set -m

scenario=$1 slopewright=$2 replay=$3 picture_check=$4 close_window=$5 first_frame=$6 key_storm=$7
full_screen_check=$8

work=$(mktemp -d "${TMPDIR:-/tmp}/slopewright-e2e.XXXXXX")
xvfb_pid=
wm_pid=
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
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

# Sleeps until now_ms reaches $1.
sleep_until() {
  local left=$(( $1 - $(now_ms) ))
  (( left > 0 )) && sleep "$(( left / 1000 )).$(printf '%03d' $(( left % 1000 )))"
  return 0
}

# By default a screen on which the window is at exactly 1 x: 640 x 480
# fills most of 800 x 600, and 2 x does not fit.
start_x_server() {
  local screen=${1:-800x600}
  for tool in Xvfb xdotool xwd; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is not installed (scripts/setup.sh installs xvfb, xdotool and x11-apps)"
      exit 77
    fi
  done
  start_virtual_display "$screen" "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}

# Starts openbox, Debian's plain window manager, on the virtual display
# and waits until it manages windows: it frames them with a title bar, as a
# desktop does, and keeps PrintScreen for a screenshot program of its own.
start_window_manager() {
  command -v openbox >/dev/null || { echo "SKIPPED: openbox is not installed (scripts/setup.sh installs it)"; exit 77; }
  export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
  unset XDG_PICTURES_DIR
  mkdir -p "$HOME"
  local start
  start=$(now_ms)
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    (( $(now_ms) - start > 20000 )) && fail "openbox did not start: $(cat "$work/openbox.log")"
    # Once seen, on a loaded machine, to fail to open a display that had
    # just said it was ready: started again until it runs.
    if [ -z "$wm_pid" ] || ! kill -0 "$wm_pid" 2>/dev/null; then
      openbox --sm-disable >"$work/openbox.log" 2>&1 &
      wm_pid=$!
    fi
    sleep 0.05
  done
}

# Starts the program under the window manager, which places the window.
start_framed_program() {
  "$slopewright" "$@" >"$work/stdout" 2>"$work/stderr" &
  program_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Slopewright' | head -1)
  [ -n "$window" ] || fail "no window titled Slopewright appeared"
  timeout 20 xdotool windowactivate --sync "$window" || fail "the window never became the active one"
}

# The window's own area (win_x, win_y, win_w, win_h) and its frame's
# borders (frame_left, frame_right, frame_top, frame_bottom), as the X
# server and the window manager give them; false while the window manager
# has not framed the window yet.
read_frame() {
  local info
  info=$(xwininfo -id "$window" 2>/dev/null) || return 1
  win_x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  win_y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  win_w=$(sed -n 's/.*Width: *//p' <<<"$info")
  win_h=$(sed -n 's/.*Height: *//p' <<<"$info")
  read -r frame_left frame_right frame_top frame_bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null |
    sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\)$/\1 \2 \3 \4/p')
  [ -n "${frame_top:-}" ] && [ "$frame_top" -gt 0 ]
}

# Waits until the whole window, frame included, is on the screen $1
# (WIDTHxHEIGHT) and as large as the way of showing the picture $2 (fit or
# exact) allows there: fitted, its frame spans the screen's height or
# width; exact, it is the largest whole multiple of 640 x 480 that fits.
wait_for_frame_on_screen() {
  local screen_w=${1%x*} screen_h=${1#*x} way=$2 start left top right bottom factor
  start=$(now_ms)
  while (( $(now_ms) - start < 10000 )); do
    if read_frame; then
      left=$(( win_x - frame_left )) top=$(( win_y - frame_top ))
      right=$(( win_x + win_w + frame_right )) bottom=$(( win_y + win_h + frame_bottom ))
      if (( left >= 0 && top >= 0 && right <= screen_w && bottom <= screen_h )); then
        if [ "$way" = fit ]; then
          (( (top == 0 && bottom == screen_h) || (left == 0 && right == screen_w) )) && return 0
        else
          factor=$(( win_w / 640 ))
          (( win_w == 640 * factor && win_h == 480 * factor &&
             (640 * (factor + 1) + frame_left + frame_right > screen_w ||
              480 * (factor + 1) + frame_top + frame_bottom > screen_h) )) && return 0
        fi
      fi
    fi
    sleep 0.05
  done
  fail "the window, frame included, is not on the $1 screen at its $way size:" \
    "${win_w:-?}x${win_h:-?} at ${win_x:-?},${win_y:-?}, frame ${frame_left:-?} ${frame_right:-?} ${frame_top:-?} ${frame_bottom:-?}"
}

# With closed_streams set, the program starts with standard output and
# error closed.
start_program() {
  if [ -n "${closed_streams:-}" ]; then
    "$slopewright" "$@" >&- 2>&- &
  else
    "$slopewright" "$@" >"${program_stdout:-$work/stdout}" 2>"${program_stderr:-$work/stderr}" &
  fi
  program_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Slopewright' | head -1)
  [ -n "$window" ] || fail "no window titled Slopewright appeared"
  xdotool windowmove "$window" 0 0
  timeout 20 xdotool windowfocus --sync "$window" || fail "the window never got the keyboard focus"
}

# Asks the window to close, as a window manager's close button does; the
# window must still be there to be asked.
close_the_window() {
  "$close_window" "$window" || fail "the window was gone before it was asked to close"
}

# Whether the program is still running (not ended, nor a zombie).
program_runs() {
  kill -0 "$program_pid" 2>/dev/null && ! grep -q '^[0-9]* ([^)]*) Z' "/proc/$program_pid/stat" 2>/dev/null
}

# Waits for the program to end, at most $1 milliseconds; sets status,
# ended_at (now_ms when the end was seen) and ended_after (milliseconds).
wait_for_end() {
  local limit=$1 start
  start=$(now_ms)
  while program_runs; do
    (( $(now_ms) - start > limit )) && fail "the program was still running after $limit ms"
    sleep 0.01
  done
  ended_at=$(now_ms)
  ended_after=$(( ended_at - start ))
  wait "$program_pid"
  status=$?
  program_pid=
}

# Waits until the window shows, pixel for pixel, the picture the replay tool
# draws for the key script $1 (where that script runs out of keys), at most
# $2 milliseconds, and leaves that shot in $work/shot.xwd. A third argument
# names another picture that is accepted as well. With a limit of "end",
# waits as long as the program runs: for a picture that stays only until
# the program ends by itself.
wait_for_picture() {
  local keys=$1
  "$replay" --keys "$keys" --png "$work/expected.png" >/dev/null
  [ -s "$work/expected.png" ] || fail "the replay tool drew no picture for '$keys'"
  wait_for_shown "$work/expected.png" "$2" "${3:-}" "for '$keys'"
}

# The same for a picture drawn beforehand, $1, so that drawing it is left
# out of a timed wait; $4 says what the picture is in a failure. A fifth
# argument is the picture check's placement (fitted or centred) for a
# window larger than the picture.
wait_for_shown() {
  local picture=$1 limit_ms=$2 also=$3 what=$4 placement=(${5:+"$5"}) start verdict=
  start=$(now_ms)
  while if [ "$limit_ms" = end ]; then program_runs && (( $(now_ms) - start < 30000 )); else (( $(now_ms) - start < limit_ms )); fi; do
    xwd -silent -id "$window" >"$work/shot.xwd" 2>/dev/null
    if verdict=$("$picture_check" "$work/shot.xwd" "$picture" "${placement[@]}"); then return 0; fi
    if [ -n "$also" ] && "$picture_check" "$work/shot.xwd" "$also" >/dev/null; then return 0; fi
    sleep 0.05
  done
  fail "the window never showed the picture $what: $verdict"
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

# Alt+Enter, then waits until the window covers the whole screen $1
# (WIDTHxHEIGHT).
enter_full_screen() {
  local screen_w=${1%x*} screen_h=${1#*x} start
  xdotool key alt+Return
  start=$(now_ms)
  # Full screen, the window has no frame: read_frame says false, its area all the same.
  until read_frame; (( ${win_x:-1} == 0 && ${win_y:-1} == 0 && ${win_w:-0} == screen_w && ${win_h:-0} == screen_h )); do
    (( $(now_ms) - start > 10000 )) && fail "the window did not go full screen: ${win_w:-?}x${win_h:-?} at ${win_x:-?},${win_y:-?}"
    sleep 0.05
  done
}

# The words the window shows in full screen at its waits: what the wait
# wants, and how to quit.
quit_words="keys=Ctrl+Break or Ctrl+Shift+B quits"

# Waits until the full-screen window shows the replay's picture for the key
# script $1 and, around it, the words given after the limit $2 (now=TEXT,
# keys=TEXT; see FullScreenCheck.cpp); the shot is left in $work/shot.xwd.
wait_for_words() {
  local keys=$1 limit_ms=$2 start verdict=
  shift 2
  "$replay" --keys "$keys" --png "$work/expected.png" >/dev/null
  start=$(now_ms)
  while (( $(now_ms) - start < limit_ms )); do
    xwd -silent -id "$window" >"$work/shot.xwd" 2>/dev/null
    verdict=$("$full_screen_check" "$work/shot.xwd" "$work/expected.png" "$@") && return 0
    sleep 0.05
  done
  fail "the full-screen window never showed '$keys' with the words $*: $verdict"
}

# Waits until the window's title contains $1, at most $2 milliseconds.
wait_for_title() {
  local text=$1 limit_ms=$2 start title=
  start=$(now_ms)
  while (( $(now_ms) - start < limit_ms )); do
    title=$(xdotool getwindowname "$window" 2>/dev/null)
    [[ $title == *"$text"* ]] && return 0
    sleep 0.05
  done
  fail "the title never said '$text'; it says '$title'"
}

# Types 5,000 keys at the first prompt as fast as xdotool can, each of
# which changes the picture (a digit, then Backspace), so that most of them
# are still queued when the next command arrives.
type_burst() {
  xdotool key space Return c
  wait_for_picture ' {Enter}c' 30000
  local keys=()
  for _ in $(seq 2500); do keys+=(1 BackSpace); done
  xdotool key --delay 0 "${keys[@]}"
}

# Queues $1 keys for the window in the X server, all at once, as after a
# busy spell: the program is stopped while they are typed. The keys are x
# and z in turn, which the menu answers by showing itself again (two keys,
# so that none is taken for a key held down: SDL then makes three events of
# each); the key storm tool types them without xdotool's round trip per
# key, which made 100,000 of them take half a minute. The keys named after
# the count follow them, typed by xdotool. With "running" for $1, the keys
# are typed while the program runs, at KEYS_PER_SECOND, the argument after
# "running".
queue_keys() {
  local stop=1 rate=
  [ "$1" = running ] && { stop=; rate=$2; shift 2; }
  local count=$1
  shift
  [ -n "$stop" ] && kill -STOP "$program_pid"
  "$key_storm" "$count" $rate || fail "the key storm tool could not type the keys"
  [ $# -gt 0 ] && xdotool key --delay 0 "$@"
  [ -n "$stop" ] && kill -CONT "$program_pid"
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
    # The break's "^C" is shown before the window closes, in the replay's
    # picture of the same keys.
    start_x_server
    start_program
    xdotool key space Return
    wait_for_picture ' {Enter}' 30000
    xdotool key ctrl+Pause
    # The title says so while the "^C" stays (read first: a read takes
    # milliseconds, a shot and its check far longer).
    until [[ $(xdotool getwindowname "$window" 2>/dev/null) == *" - stopped" ]]; do
      program_runs || fail "the window closed before its title said 'stopped'"
      sleep 0.02
    done
    # A shot that shows it proves it was on the screen before the window
    # closed; a loaded machine may take most of the second to take one.
    wait_for_picture ' {Enter}{Ctrl+Break}' end
    wait_for_end 10000
    expect_ending 255 ""
    ;;
  burst-then-break | burst-then-sigint | burst-then-close)
    # A break right after a burst of keys ends the program at once: the keys
    # still queued are discarded, not worked through first.
    start_x_server
    start_program
    # The "^C" after the digit or the Backspace the burst's processing
    # stopped at, drawn before the clock starts.
    "$replay" --keys ' {Enter}c{Ctrl+Break}' --png "$work/after-backspace.png" >/dev/null
    "$replay" --keys ' {Enter}c1{Ctrl+Break}' --png "$work/after-digit.png" >/dev/null
    type_burst
    # Working through the queued keys with a frame each takes 3.6 s on an
    # idle machine, and longer on a loaded one; ending at once took at
    # most 0.2 s, the "^C" under the sanitizers and 10 busy loops 2.4 s
    # to be seen (the tools that look are slow then too).
    case $scenario in
      burst-then-break) xdotool key ctrl+Pause ;;
      burst-then-sigint) kill -INT "$program_pid" ;;
      burst-then-close) close_the_window ;;
    esac
    requested=$(now_ms)
    if [ "$scenario" = burst-then-break ]; then
      # The "^C" at once; it stays for about a second.
      wait_for_shown "$work/after-backspace.png" 3000 "$work/after-digit.png" "of the break"
      echo "the break was shown $(( $(now_ms) - requested )) ms after it was typed"
      wait_for_end 5000
    else
      wait_for_end 2000
    fi
    expect_ending 255 ""
    echo "ended $(( $(now_ms) - requested )) ms after the request"
    ;;
  f9-at-menu)
    start_x_server
    start_program
    xdotool key space Return
    wait_for_picture ' {Enter}' 30000
    xdotool key F9
    # The Coordinates mode's first prompt.
    wait_for_picture ' {Enter}c' 15000
    xdotool key ctrl+Pause
    wait_for_end 5000
    expect_ending 255 ""
    ;;
  close-during-pause | sigint-during-pause | sighup-during-pause)
    start_x_server
    start_program
    wait_for_picture '' 15000
    pressed=$(now_ms)
    xdotool key space
    # The opening credits are shown as their ten-second pause begins.
    wait_for_picture_change '' 15000
    sleep 0.5
    case $scenario in
      close-during-pause) close_the_window ;;
      sigint-during-pause) kill -INT "$program_pid" ;;
      sighup-during-pause) kill -HUP "$program_pid" ;;
    esac
    requested=$(now_ms)
    wait_for_end 15000
    expect_ending 255 ""
    echo "ended ${ended_after} ms after the request"
    # At once, not when the pause is over: that is ten seconds after the key
    # that began it at the earliest, however slow the machine.
    if (( requested - pressed < 8000 )); then
      (( ended_at - pressed < 10000 )) || fail "the program ended only when the pause did"
    else
      echo "the pause was seen too late to tell an ending at once from one at its end"
    fi
    ;;
  window-keys)
    # Alt+Enter, PrintScreen and Ctrl+Shift+S belong to the window: none
    # reaches the number being typed. The pictures go to the pictures folder.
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
    # Ctrl+Shift+S, for desktops that keep PrintScreen for themselves.
    xdotool key ctrl+shift+s
    start=$(now_ms)
    until [ "$(grep -c '^slopewright: saved the picture as ' "$work/stderr")" -ge 2 ]; do
      (( $(now_ms) - start > 10000 )) && fail "PrintScreen and Ctrl+Shift+S did not both save a picture"
      sleep 0.05
    done
    wait_for_title 'picture saved as' 3000
    mapfile -t saved < <(sed -n 's/^slopewright: saved the picture as //p' "$work/stderr")
    for keys in ' {Enter}c1' ' {Enter}c12'; do
      picture=${saved[0]}
      saved=("${saved[@]:1}")
      [ "$(dirname "$picture")" = "$HOME/Pictures" ] || fail "the picture went to $picture"
      "$replay" --keys "$keys" --png "$work/expected.png" >/dev/null
      "$picture_check" "$picture" "$work/expected.png" || fail "the picture saved at '$keys' is not the window's"
    done
    xdotool key ctrl+Pause
    wait_for_end 5000
    expect_ending 255 ""
    ;;
  runtime-error | runtime-error-sigterm)
    # With standard error a file, no terminal shows the reason: the error's
    # picture stays, past the five seconds a terminal gets, until a click
    # (or a key, a close) or a stop signal, which leaves the status the
    # run's. The title gives the reason, as standard error does.
    start_x_server
    start_program
    xdotool key space Return c 1 comma 5
    wait_for_picture ' {Enter}c1,5' 30000
    xdotool key Return
    wait_for_picture ' {Enter}c1,5{Enter}' 30000
    shown=$(now_ms)
    reason="the first X coordinate, '1,5', is not a number"
    wait_for_title "$reason - press a key or click to close" 3000
    sleep_until $(( shown + 6500 ))
    program_runs || fail "the window closed by itself, $(( $(now_ms) - shown )) ms after the error was shown"
    wait_for_picture ' {Enter}c1,5{Enter}' 1000
    if [ "$scenario" = runtime-error ]; then
      xdotool mousemove --window "$window" 320 240 click 1
    else
      kill -TERM "$program_pid"
    fi
    wait_for_end 5000
    expect_ending 106 "$("$replay" --keys ' {Enter}c1,5{Enter}')"
    grep -qxF "slopewright: $reason" "$work/stderr" ||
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
    expected_stderr='slopewright: no display found (DISPLAY and WAYLAND_DISPLAY are unset or unusable); slopewright-replay runs headless'
    [ "$(cat "$work/stderr")" = "$expected_stderr" ] || fail "standard error was '$(cat "$work/stderr")'"
    ;;
  titles)
    # The title says what each wait wants, counts down the pause, and
    # leaves the picture alone.
    start_x_server
    start_program
    wait_for_title 'press a key - Ctrl+Break or Ctrl+Shift+B quits' 15000
    wait_for_picture '' 15000
    xdotool key space
    wait_for_title '10 s - keys you type now are kept' 2000
    wait_for_title '8 s - keys you type now are kept' 4000
    wait_for_title 'press a key' 15000
    xdotool key Return
    wait_for_title 'press C to give two points, E to give the equation' 15000
    wait_for_picture ' {Enter}' 15000
    xdotool key e
    wait_for_title 'type a number, Enter to finish' 15000
    xdotool key 1 Return 2 Return 3 Return
    wait_for_title 'press a key (1 key left)' 15000
    wait_for_picture ' {Enter}e1{Enter}2{Enter}3{Enter}' 15000
    xdotool key ctrl+Pause
    wait_for_end 10000
    expect_ending 255 ""
    ;;
  copy-equation)
    # Before the graph the copy key copies the numbers typed so far; at the
    # graph, the equation as the program wrote it. Ctrl+Shift+D copies the
    # line's description, and leaves Ctrl+Shift+C's copy as it was.
    command -v xclip >/dev/null || { echo "SKIPPED: xclip is not installed"; exit 77; }
    start_x_server
    start_program
    xdotool key space Return c 1 Return 2 Return
    wait_for_picture ' {Enter}c1{Enter}2{Enter}' 30000
    xdotool key ctrl+shift+c
    wait_for_title 'copied 1, 2' 3000
    # xclip waits for the program's answer; one killed before it (by a short
    # timeout) would take the window it asked for with it.
    [ "$(timeout 60 xclip -o -selection clipboard)" = "1, 2" ] || fail "the clipboard held '$(timeout 60 xclip -o -selection clipboard)'"
    # The description comes with the graph; before it Ctrl+Shift+D says so.
    xdotool key ctrl+shift+d
    wait_for_title 'nothing to copy yet: the line' 3000
    xdotool key 4 Return 3 Return
    keys=' {Enter}c1{Enter}2{Enter}4{Enter}3{Enter}'
    wait_for_picture "$keys" 10000
    # At the graph Ctrl+Shift+D copies the line's description, its sentences
    # on one line: the replay tool's words after the screen's own lines.
    xdotool key ctrl+shift+d
    "$replay" --keys "$keys" --words "$work/words.txt" >/dev/null 2>&1 || true
    description=$(sed '1,/^$/d' "$work/words.txt" | paste -sd' ')
    case "$description" in "The line rises from left to right. It crosses the Y axis at 1.67."*) ;;
      *) fail "the replay's words describe the line as '$description'" ;; esac
    wait_for_title "copied the line's description" 3000
    [ "$(timeout 60 xclip -o -selection clipboard)" = "$description" ] || fail "the clipboard held '$(timeout 60 xclip -o -selection clipboard)', not '$description'"
    xdotool key ctrl+shift+c
    "$replay" --keys "$keys" --trace "$work/trace.jsonl" >/dev/null
    equation=$(sed -n 's/.*"text":"\(Y=[^"]*\)".*/\1/p' "$work/trace.jsonl")
    [ -n "$equation" ] || fail "the replay's trace has no equation"
    wait_for_title "copied $equation" 3000
    [ "$(timeout 60 xclip -o -selection clipboard)" = "$equation" ] || fail "the clipboard held '$(timeout 60 xclip -o -selection clipboard)', not '$equation'"
    # The copy key is the window's own: the picture did not change.
    wait_for_picture "$keys" 10000
    xdotool key ctrl+Pause
    wait_for_end 10000
    expect_ending 255 ""
    ;;
  fit-laptop-screen)
    # On a 1366 x 768 screen 1 x would leave most of the window empty: the
    # picture is fitted, 4:3, larger than 1 x; Ctrl+Shift+F gives exact
    # pixels, the window taking their size.
    start_x_server 1366x768
    start_program
    xdotool windowmove "$window" 0 0
    eval "$(xdotool getwindowgeometry --shell "$window")"
    (( WIDTH > 640 && HEIGHT > 480 && WIDTH * 3 == HEIGHT * 4 )) || fail "the window is ${WIDTH}x${HEIGHT}"
    "$replay" --keys '' --png "$work/expected.png" >/dev/null
    wait_for_shown "$work/expected.png" 10000 "" "fitted to the window" fitted
    xdotool key ctrl+shift+f
    wait_for_title 'exact pixels' 3000
    wait_for_shown "$work/expected.png" 5000 "" "at exact pixels, centred" centred
    xdotool key ctrl+Pause
    wait_for_end 10000
    expect_ending 255 ""
    ;;
  framed-1366x768 | framed-1280x800 | framed-1920x1080)
    # Under a window manager the whole window, frame included, is on the
    # screen when it opens and after each Ctrl+Shift+F: fitted on the laptop
    # screens and at 2 x on 1920 x 1080, the other way after the switch.
    screen=${scenario#framed-}
    opening=fit switched=exact
    [ "$screen" = 1920x1080 ] && opening=exact switched=fit
    # The replay's picture for the keys $1 as the window shows it the way
    # $2 (fit, or exact at the window's whole factor); $3 says when.
    wait_for_picture_shown() {
      local keys=$1 way=$2 what=$3
      if [ "$way" = fit ]; then
        "$replay" --keys "$keys" --png "$work/expected.png" >/dev/null
        wait_for_shown "$work/expected.png" 30000 "" "$what" fitted
      else
        "$replay" --keys "$keys" --png "$work/expected.png" --scale $(( win_w / 640 )) >/dev/null
        wait_for_shown "$work/expected.png" 30000 "" "$what"
      fi
    }
    start_x_server "$screen"
    start_window_manager
    start_framed_program
    wait_for_frame_on_screen "$screen" "$opening"
    wait_for_picture_shown '' "$opening" "as the window opened"
    xdotool key ctrl+shift+f
    wait_for_frame_on_screen "$screen" "$switched"
    wait_for_picture_shown '' "$switched" "after Ctrl+Shift+F"
    xdotool key ctrl+shift+f
    wait_for_frame_on_screen "$screen" "$opening"
    if [ "$screen" = 1366x768 ]; then
      # The window manager keeps PrintScreen; Ctrl+Shift+S saves the
      # replay's picture all the same.
      xdotool key space Return c 1
      wait_for_picture_shown ' {Enter}c1' "$opening" "for ' {Enter}c1'"
      xdotool key ctrl+shift+s
      wait_for_title 'picture saved as' 5000
      saved=$(sed -n 's/^slopewright: saved the picture as //p' "$work/stderr")
      [ "$(dirname "$saved")" = "$HOME/Pictures" ] || fail "the picture went to '$saved'"
      "$replay" --keys ' {Enter}c1' --png "$work/expected.png" >/dev/null
      "$picture_check" "$saved" "$work/expected.png" || fail "the saved picture is not the replay's"
      # A bad number: the reason in the title, where a user with no
      # terminal looks.
      xdotool key comma 5 Return
      wait_for_title "the first X coordinate, '1,5', is not a number - press a key or click to close" 5000
      xdotool key space
      wait_for_end 10000
      expect_ending 106 "$("$replay" --keys ' {Enter}c1,5{Enter}')"
    else
      xdotool key ctrl+Pause
      wait_for_end 10000
      expect_ending 255 ""
    fi
    ;;
  record-replay)
    # A session typed in the window, recorded, replays headless to the same
    # last picture and status: keys with and without names, keys typed
    # during the pause, editing keys.
    start_x_server
    start_program --record "$work/session.keys"
    # F9's two codes pass the title and the credits.
    xdotool key F9 x braceleft c 1 5 BackSpace Return 2 Return
    wait_for_picture '{F9}x{{c15{Backspace}{Enter}2{Enter}' 30000
    xdotool key 4 Return 3 Return
    wait_for_picture '{F9}x{{c15{Backspace}{Enter}2{Enter}4{Enter}3{Enter}' 10000
    xdotool key space space
    # The closing credits stay for three seconds.
    wait_for_picture '{F9}x{{c15{Backspace}{Enter}2{Enter}4{Enter}3{Enter}  ' end
    cp "$work/shot.xwd" "$work/last.xwd"
    wait_for_end 10000
    expect_ending 0 ""
    [ -s "$work/session.keys" ] || fail "nothing was recorded"
    "$replay" --keys-file "$work/session.keys" --png "$work/replayed.png" >"$work/replay.stdout"
    replay_status=$?
    [ "$replay_status" = 0 ] || fail "the replay of '$(cat "$work/session.keys")' ended with $replay_status"
    "$picture_check" "$work/last.xwd" "$work/replayed.png" || fail "the replay's last picture is not the window's"
    ;;
  record-break-in-pause)
    # F9 at the title (its 0 read there, its scan code queued), then keys and
    # a break during the credits' pause: the break discards what is queued
    # when the pause ends, and the recording replays to the same "^C".
    start_x_server
    start_program --record "$work/session.keys"
    wait_for_picture '' 15000
    xdotool key F9
    wait_for_picture_change '' 15000
    xdotool key x ctrl+Pause
    wait_for_title 'Ctrl+Break pressed: the program ends when the pause is over' 5000
    # The "^C" stays for about a second: shots until the window closes, of
    # which the last one taken is the window's last picture.
    start=$(now_ms)
    while program_runs; do
      (( $(now_ms) - start > 15000 )) && fail "the program did not end after the break"
      xwd -silent -id "$window" >"$work/shot.xwd" 2>/dev/null && mv "$work/shot.xwd" "$work/last.xwd"
    done
    wait_for_end 1000
    expect_ending 255 ""
    [ -s "$work/session.keys" ] || fail "nothing was recorded"
    [ -s "$work/last.xwd" ] || fail "no shot of the window was taken after the break"
    "$replay" --keys-file "$work/session.keys" --png "$work/replayed.png" >/dev/null
    replay_status=$?
    [ "$replay_status" = 255 ] || fail "the replay of '$(cat "$work/session.keys")' ended with $replay_status"
    "$picture_check" "$work/last.xwd" "$work/replayed.png" ||
      fail "the window's last picture is not the replay's of '$(cat "$work/session.keys")'"
    ;;
  picture-folder-unusable)
    # PrintScreen into a pictures folder that cannot be made: a message on
    # standard error and in the title, no file, and the program goes on.
    export XDG_PICTURES_DIR=$work/not-a-folder/Pictures
    touch "$work/not-a-folder"
    start_x_server
    start_program
    xdotool key space Return
    wait_for_picture ' {Enter}' 30000
    xdotool key Print
    wait_for_title 'could not save the picture' 3000
    grep -q "^slopewright: could not save the picture in $XDG_PICTURES_DIR: " "$work/stderr" ||
      fail "standard error did not explain the failure"
    wait_for_picture ' {Enter}' 10000
    xdotool key ctrl+Pause
    wait_for_end 10000
    expect_ending 255 ""
    ;;
  first-frame)
    # How long from start until the title's pixels are on the screen, and
    # how much memory the window holds then. The timing tool starts the
    # program and stays as its parent, ending with its status.
    start_x_server
    "$replay" --keys '' --png "$work/expected.png" >/dev/null
    mkfifo "$work/first-frame"
    "$first_frame" "$work/expected.png" "$work/stdout" "$work/stderr" "$slopewright" \
      >"$work/first-frame" 2>"$work/first-frame.err" &
    program_pid=$!
    read -r window first_frame_ms mapped_ms resident threads <"$work/first-frame" ||
      fail "the title screen never appeared: $(cat "$work/first-frame.err")"
    echo "first frame ${first_frame_ms} ms after start (window mapped at ${mapped_ms} ms);" \
      "${resident} KiB resident, ${threads} threads"
    # The window draws into its own surface: no OpenGL (which alone holds
    # some 100 MiB and a thread per core). The time is reported, not judged:
    # it depends on the machine's load.
    (( resident <= 40 * 1024 )) || fail "the window holds ${resident} KiB, more than 40 MiB"
    close_the_window
    wait_for_end 5000
    expect_ending 255 ""
    ;;
  storm-then-run)
    # 100,000 keys queued at the menu, then a typed run: every key reaches
    # the program (the record holds them all), and the run goes on to the
    # graph and the end.
    start_x_server
    start_program --record "$work/session.keys"
    xdotool key space Return
    wait_for_picture ' {Enter}' 30000
    # First a burst larger than the bound of SDL's own queue (65,535
    # events), queued all at once; the rest typed while the program runs,
    # 10,000 keys a second (three times what xdotool managed; the program
    # keeps up with 30,000), the run right behind them. (SDL takes minutes
    # to read a single burst of 100,000 keys: it scans all it has read at
    # every key release.) Ctrl+Shift+C after the burst (with nothing to
    # copy yet) notes in the title that it has been read.
    sent=$(now_ms)
    queue_keys 40000 ctrl+shift+c
    wait_for_title 'nothing to copy yet' 60000
    echo "the first burst was read $(( $(now_ms) - sent )) ms after it was sent"
    queue_keys running 10000 60000 c 1 Return 2 Return 4 Return 3 Return
    wait_for_picture ' {Enter}c1{Enter}2{Enter}4{Enter}3{Enter}' 90000
    echo "the graph was shown $(( $(now_ms) - sent )) ms after the first burst"
    xdotool key space space
    wait_for_end 15000
    expect_ending 0 ""
    kept=$(tr -cd xz <"$work/session.keys" | wc -c)
    [ "$kept" = 100000 ] || fail "the program read $kept of the 100000 queued keys"
    "$replay" --keys-file "$work/session.keys" >/dev/null
    replay_status=$?
    [ "$replay_status" = 0 ] || fail "the replay of the record ended with $replay_status"
    ;;
  storm-then-sigterm | storm-then-close)
    # Behind 100,000 queued keys, a stop ends the program within a second,
    # and the keys read until then are recorded.
    start_x_server
    start_program --record "$work/session.keys"
    xdotool key space Return
    wait_for_picture ' {Enter}' 30000
    queue_keys 100000
    # At once, behind all of them.
    case $scenario in
      storm-then-sigterm) kill -TERM "$program_pid" ;;
      storm-then-close) close_the_window ;;
    esac
    wait_for_end 10000
    expect_ending 255 ""
    echo "ended ${ended_after} ms after the request"
    (( ended_after < 1000 )) || fail "the program took ${ended_after} ms to end"
    [ -s "$work/session.keys" ] || fail "nothing was recorded"
    "$replay" --keys-file "$work/session.keys" >/dev/null 2>&1
    replay_status=$?
    # The keys ran out at the menu.
    [ "$replay_status" = 3 ] || fail "the replay of the record ended with $replay_status"
    ;;
  storm-then-break)
    # Ctrl+Break behind 100,000 queued keys: acted on at the next key read,
    # which discards the keys queued before it and shows the "^C".
    start_x_server
    start_program --record "$work/session.keys"
    xdotool key space Return
    wait_for_picture ' {Enter}' 30000
    # The menu shows itself again at an x: the "^C" after any number of
    # them is the same picture, drawn before the clock starts.
    "$replay" --keys ' {Enter}{Ctrl+Break}' --png "$work/break.png" >/dev/null
    queue_keys 100000 ctrl+Pause
    requested=$(now_ms)
    wait_for_shown "$work/break.png" 5000 "" "of the break"
    echo "the break was shown $(( $(now_ms) - requested )) ms after the keys were let through"
    wait_for_end 5000
    expect_ending 255 ""
    "$replay" --keys-file "$work/session.keys" --png "$work/replayed.png" >/dev/null 2>&1
    replay_status=$?
    [ "$replay_status" = 255 ] || fail "the replay of the record ended with $replay_status"
    "$picture_check" "$work/replayed.png" "$work/break.png" || fail "the record does not replay to the break"
    ;;
  destroyed-window | killed-window | server-gone)
    # A window destroyed by another client, or whose connection the X
    # server closes (the client killed, or the server itself gone), ends
    # the program as closing it does, with no X error, and the record is
    # written.
    start_x_server
    start_program --record "$work/session.keys"
    xdotool key space Return c 1
    wait_for_picture ' {Enter}c1' 30000
    if [ "$scenario" = destroyed-window ]; then
      "$close_window" --destroy "$window" || fail "the window was gone before it was destroyed"
    elif [ "$scenario" = killed-window ]; then
      xdotool windowkill "$window" || fail "the window's client could not be killed"
    else
      kill "$xvfb_pid"
    fi
    wait_for_end 5000
    expect_ending 255 ""
    echo "ended ${ended_after} ms after the window was destroyed"
    (( ended_after < 1000 )) || fail "the program took ${ended_after} ms to end"
    [ ! -s "$work/stderr" ] || fail "the program said something on standard error"
    "$replay" --keys-file "$work/session.keys" --png "$work/replayed.png" >/dev/null 2>&1
    replay_status=$?
    [ "$replay_status" = 3 ] || fail "the replay of '$(cat "$work/session.keys")' ended with $replay_status"
    "$replay" --keys ' {Enter}c1' --png "$work/expected.png" >/dev/null 2>&1
    "$picture_check" "$work/replayed.png" "$work/expected.png" || fail "the record is not the keys typed"
    ;;
  killed-window-after-error)
    # The connection lost once the run has ended keeps the run's status.
    start_x_server
    start_program --record "$work/session.keys"
    xdotool key space Return c 1 comma 5 Return
    wait_for_picture ' {Enter}c1,5{Enter}' 30000
    wait_for_title "the first X coordinate, '1,5', is not a number - press a key or click to close" 3000
    xdotool windowkill "$window" || fail "the window's client could not be killed"
    wait_for_end 5000
    expect_ending 106 "$("$replay" --keys ' {Enter}c1,5{Enter}')"
    "$replay" --keys-file "$work/session.keys" --png "$work/replayed.png" >/dev/null 2>&1
    replay_status=$?
    [ "$replay_status" = 106 ] || fail "the replay of '$(cat "$work/session.keys")' ended with $replay_status"
    ;;
  broken-stdout)
    # Standard output is a pipe whose reader has gone: the run-time error
    # line cannot be written, the status stays the program's and standard
    # error says what was lost.
    start_x_server
    mkfifo "$work/gone"
    sleep 600 <"$work/gone" &
    reader_pid=$!
    program_stdout=$work/gone start_program
    kill "$reader_pid"
    wait "$reader_pid" 2>/dev/null
    xdotool key space Return c x Return
    wait_for_picture ' {Enter}cx{Enter}' 30000
    xdotool key space
    wait_for_end 10000
    [ "$status" = 106 ] || fail "exit status $status, expected 106"
    line=$("$replay" --keys ' {Enter}cx{Enter}' | tr -d '\r')
    grep -qxF "slopewright: cannot write the program's output to standard output (Broken pipe); it was: $line" \
      "$work/stderr" || fail "standard error did not keep the lost line"
    grep -qxF "slopewright: the first X coordinate, 'x', is not a number" "$work/stderr" ||
      fail "no explanation on standard error"
    ;;
  stalled-stdout-sigterm | stalled-stderr-sigterm)
    # Standard output, or error, is a pipe kept full by a reader that never
    # reads: the run-time error's line, or its explanation, waits for room
    # until SIGTERM, which ends the wait at once; the status stays the
    # run's, and a line standard output did not take goes to standard error.
    start_x_server
    mkfifo "$work/stalled"
    sleep 600 <"$work/stalled" &
    reader_pid=$!
    head -c 1000000 /dev/zero >"$work/stalled" &
    filler_pid=$!
    if [ "$scenario" = stalled-stdout-sigterm ]; then
      program_stdout=$work/stalled start_program
    else
      program_stderr=$work/stalled start_program
    fi
    xdotool key space Return c x
    wait_for_picture ' {Enter}cx' 30000
    xdotool key Return
    # The window writes its lines through an opening of the stream of its
    # own, made at the first: once it is there, the line waits for room.
    start=$(now_ms)
    until (( $(for fd in "/proc/$program_pid/fd/"*; do readlink "$fd"; done | grep -cxF "$work/stalled") >= 2 )); do
      (( $(now_ms) - start > 10000 )) && fail "the program never began writing into the full stream"
      sleep 0.05
    done
    sleep 0.5
    program_runs || fail "the program ended with its output waiting for room"
    kill -TERM "$program_pid"
    wait_for_end 3000
    kill "$reader_pid" "$filler_pid" 2>/dev/null
    line=$("$replay" --keys ' {Enter}cx{Enter}' | tr -d '\r')
    if [ "$scenario" = stalled-stdout-sigterm ]; then
      [ "$status" = 106 ] || fail "exit status $status, expected 106"
      grep -qxF "slopewright: cannot write the program's output to standard output (stopped on a signal while waiting for the reader); it was: $line" \
        "$work/stderr" || fail "standard error did not keep the line"
      grep -qxF "slopewright: the first X coordinate, 'x', is not a number" "$work/stderr" ||
        fail "no explanation on standard error"
    else
      expect_ending 106 "$("$replay" --keys ' {Enter}cx{Enter}')"
    fi
    ;;
  record-to-full)
    # A record that cannot be written ends the program with status 2.
    start_x_server
    start_program --record /dev/full
    xdotool key space Return
    wait_for_picture ' {Enter}' 30000
    xdotool key ctrl+Pause
    wait_for_end 10000
    [ "$status" = 2 ] || fail "exit status $status, expected 2"
    grep -qxF "slopewright: cannot write /dev/full: No space left on device" "$work/stderr" ||
      fail "standard error did not say why"
    ;;
  closed-streams-key | closed-streams-sigterm | closed-streams-error-sigterm)
    # Started with standard output and error closed, the program writes
    # nothing into what takes their place (its X connection would): it runs
    # and ends as with them open, with its own statuses.
    start_x_server
    closed_streams=1 start_program
    xdotool key space Return
    wait_for_picture ' {Enter}' 30000
    if [ "$scenario" = closed-streams-sigterm ]; then
      kill -TERM "$program_pid"
      wait_for_end 3000
      [ "$status" = 255 ] || fail "exit status $status, expected 255"
    else
      xdotool key c 1 comma 5 Return
      wait_for_picture ' {Enter}c1,5{Enter}' 30000
      wait_for_title "the first X coordinate, '1,5', is not a number - press a key or click to close" 3000
      if [ "$scenario" = closed-streams-key ]; then xdotool key space; else kill -TERM "$program_pid"; fi
      wait_for_end 3000
      [ "$status" = 106 ] || fail "exit status $status, expected 106"
    fi
    ;;
  record-unwritable)
    # A record that cannot be written where it is named is refused at once,
    # with the display there, before any window opens: one line, status 2.
    start_x_server
    mkdir "$work/folder" "$work/locked"
    ln -s folder "$work/to-folder"
    chmod a-w "$work/locked"
    # name | what standard error says after "cannot write the keys to NAME: "
    cases=(
      "$work/folder|it is a folder, not a file"
      "$work/folder/|it is a folder, not a file"
      "$work/to-folder|it is a folder, not a file"
      "$work/missing/session.keys|No such file or directory"
      "/dev/stdin|it is not open for writing"
    )
    # Root writes into a folder without write permission.
    [ "$(id -u)" = 0 ] || cases+=("$work/locked/session.keys|Permission denied")
    for entry in "${cases[@]}"; do
      IFS='|' read -r name reason <<<"$entry"
      timeout 10 "$slopewright" --record "$name" >"$work/stdout" 2>"$work/stderr" </dev/null
      status=$?
      [ "$status" = 2 ] || fail "--record $name: exit status $status, expected 2"
      [ "$(cat "$work/stderr")" = "slopewright: cannot write the keys to $name: $reason" ] ||
        fail "--record $name: standard error was '$(cat "$work/stderr")'"
      [ ! -s "$work/stdout" ] || fail "--record $name: standard output was '$(cat "$work/stdout")'"
    done
    [ -z "$(ls -A "$work/folder")" ] || fail "the folder was written into: $(ls -A "$work/folder")"
    ;;
  record-to-unread-fifo)
    # A record into a FIFO nobody opens waits for a reader at the end, as
    # long as none comes; SIGTERM ends that wait at once: the keys are not
    # written, which is said, and the status is the record's failure.
    start_x_server
    mkfifo "$work/unread"
    start_program --record "$work/unread"
    xdotool key space Return
    wait_for_picture ' {Enter}' 30000
    xdotool key ctrl+Pause
    sleep 1.5
    program_runs || fail "the program ended with no reader for its record"
    kill -TERM "$program_pid"
    wait_for_end 3000
    [ "$status" = 2 ] || fail "exit status $status, expected 2"
    grep -qxF "slopewright: cannot write $work/unread: not written: stopped on a signal while waiting for the reader" \
      "$work/stderr" || fail "standard error did not say why"
    ;;
  full-screen-words)
    # Full screen on a laptop's 1366 x 768 hides the title: its words are in
    # the bands beside the picture, which stays the replay's. After a bad
    # number, with standard error a file, the bands give the reason and the
    # window stays, 8 s later still, until a key.
    start_x_server 1366x768
    start_window_manager
    start_framed_program
    enter_full_screen 1366x768
    wait_for_words '' 10000 "now=press a key" "$quit_words"
    xdotool key space
    # The pause's count, as the title has it at the moment of the shot.
    "$replay" --keys ' ' --png "$work/expected.png" >/dev/null 2>&1
    start=$(now_ms)
    until
      title=$(xdotool getwindowname "$window" 2>/dev/null)
      count=$(sed -n 's/^Slopewright - \([0-9]*\) s - keys you type now are kept - .*/\1/p' <<<"$title")
      [ -n "$count" ] && xwd -silent -id "$window" >"$work/shot.xwd" 2>/dev/null &&
        "$full_screen_check" "$work/shot.xwd" "$work/expected.png" \
          "now=$count s - keys you type now are kept" "$quit_words" >/dev/null
    do
      (( $(now_ms) - start > 8000 )) && fail "the bands never showed the pause's count; the title says '$title'"
      sleep 0.05
    done
    xdotool key Return c 1 comma 5 Return
    keys=' {Enter}c1,5{Enter}'
    reason="now=the first X coordinate, '1,5', is not a number"
    wait_for_words "$keys" 30000 "$reason" "keys=press a key or click to close"
    shown=$(now_ms)
    sleep_until $(( shown + 8000 ))
    program_runs || fail "the window closed by itself, $(( $(now_ms) - shown )) ms after the reason was shown"
    wait_for_words "$keys" 2000 "$reason" "keys=press a key or click to close"
    cp "$work/shot.xwd" "$work/after-8-s.xwd"
    xdotool key space
    wait_for_end 5000
    expect_ending 106 "$("$replay" --keys "$keys")"
    ;;
  full-screen-below)
    # A 4:3 screen leaves no room beside the picture: the words go below a
    # picture made smaller for them; the save confirmation is among them.
    start_x_server 1024x768
    start_window_manager
    start_framed_program
    enter_full_screen 1024x768
    wait_for_words '' 10000 "now=press a key" "$quit_words"
    xdotool key ctrl+shift+s
    start=$(now_ms)
    until saved=$(sed -n 's/^slopewright: saved the picture as //p' "$work/stderr") && [ -n "$saved" ]; do
      (( $(now_ms) - start > 5000 )) && fail "Ctrl+Shift+S saved no picture"
      sleep 0.05
    done
    wait_for_words '' 5000 "now=picture saved as $saved"
    xdotool key ctrl+Pause
    wait_for_end 10000
    expect_ending 255 ""
    ;;
  full-screen-error-on-terminal)
    # With standard error a terminal, which has the reason too, the error's
    # picture stays for five seconds, as it always has, unless a key comes.
    command -v script >/dev/null || { echo "SKIPPED: script (util-linux) is not installed"; exit 77; }
    start_x_server 1366x768
    start_window_manager
    script -qec "$(printf '%q' "$slopewright")" /dev/null </dev/null >"$work/terminal" 2>&1 &
    program_pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Slopewright' | head -1)
    [ -n "$window" ] || fail "no window titled Slopewright appeared"
    timeout 20 xdotool windowactivate --sync "$window" || fail "the window never became the active one"
    enter_full_screen 1366x768
    xdotool key space Return c 1 comma 5 Return
    wait_for_words ' {Enter}c1,5{Enter}' 30000 "now=the first X coordinate, '1,5', is not a number" \
      "keys=press a key to close"
    shown=$(now_ms)
    wait_for_end 15000
    [ "$status" = 106 ] || fail "exit status $status, expected 106"
    echo "closed ${ended_after} ms after the reason was seen"
    # Drawn before it was seen, so at most five seconds after; a loaded
    # machine may take a while to see it, and to see the end.
    (( ended_after <= 7000 )) || fail "the window stayed ${ended_after} ms, not five seconds"
    (( ended_after >= 3000 )) || fail "the window closed ${ended_after} ms after the reason was seen"
    grep -qF "the first X coordinate, '1,5', is not a number" "$work/terminal" ||
      fail "the terminal did not get the reason: '$(cat -A "$work/terminal")'"
    ;;
  *)
    echo "unknown scenario $scenario"
    exit 2
    ;;
esac
passed=1
echo "PASS ($scenario)"
