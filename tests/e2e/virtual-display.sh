# Sourced by the e2e scripts: a virtual X server for the window to open on.

# Starts Xvfb on a free display with a screen of $1 (WIDTHxHEIGHT), its log
# in $2/xvfb.log; sets xvfb_pid and exports DISPLAY. False when the server
# has not started within 20 seconds.
start_virtual_display() {
  local screen=$1 work=$2
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  # Seconds on a loaded machine; the limit only catches a server that
  # never starts.
  for _ in $(seq 400); do
    [ -s "$work/display" ] && break
    sleep 0.05
  done
  [ -s "$work/display" ] || return 1
  export DISPLAY=":$(head -1 "$work/display")"
}
