#!/usr/bin/env bash
# `make run`'s last step: starts the window program and, when it ends with a
# run-time error or a break, says so in words as the last line and exits 0.
# Those are endings of the program, not failures of the command (a break is
# how a user means to leave), so make does not report them as a failed step.
# Any other status (1: no display, 2: misuse) is passed on.
#   scripts/run-window.sh build/slopewright [ARGUMENTS...]
set -uo pipefail

program="$1"
shift
"$program" "$@"
status=$?

# The program's explanation of a run-time error is already on standard error,
# just above; the line here names the ending.
case $status in
  0) exit 0 ;;
  106) ending="run-time error 106: a malformed number" ;;
  200) ending="run-time error 200: a division by zero" ;;
  201) ending="run-time error 201: a value out of range" ;;
  205) ending="run-time error 205: a floating-point overflow" ;;
  207) ending="run-time error 207: an invalid floating-point operation" ;;
  255) ending="a break (status 255: Ctrl+Break, the window closed, or a signal)" ;;
  *) exit "$status" ;;
esac
echo "slopewright ended with $ending"
exit 0
