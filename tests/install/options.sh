#!/usr/bin/env bash
# The two programs' own options: --version prints exactly "PROGRAM X.Y.Z"
# on standard output, --help the usage, and anything else the window program
# does not know is misuse, worded as the replay tool words it: status 2, one line on standard error, nothing on
# standard output, and no window opened (the display is unset, so a window
# that tried to open would end with status 1 instead).
#
# Usage: options.sh SLOPEWRIGHT SLOPEWRIGHT_REPLAY VERSION
set -uo pipefail
window=$1 replay=$2 version=$3
failures=0

# program | arguments | status | standard output: "=TEXT" exactly, "^TEXT" its
# first line begins so, "" nothing | lines on standard error
cases=(
  "$window|--version|0|=slopewright $version|0"
  "$replay|--version|0|=slopewright-replay $version|0"
  "$window|--help|0|^Usage: slopewright |0"
  "$window|-h|0|^Usage: slopewright |0"
  "$window|--bogus|2||1"
  "$window|--version extra|2||1"
  "$window|-|2||1"
  "$replay|--bogus|2||1"
)

out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
fail() {
  echo "FAIL $*" >&2
  failures=$((failures + 1))
}
for entry in "${cases[@]}"; do
  IFS='|' read -r program arguments status expected lines <<<"$entry"
  # shellcheck disable=SC2086  # the arguments are split on purpose
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= "$program" $arguments >"$out" 2>"$err" </dev/null
  got=$?
  what="$(basename "$program") $arguments"
  [ "$got" -eq "$status" ] || fail "$what: status $got, expected $status"
  case "$expected" in
    =*) [ "$(cat "$out")" = "${expected#=}" ] && [ "$(wc -l <"$out")" -eq 1 ] ||
          fail "$what: standard output '$(head -c 200 "$out")', expected '${expected#=}'" ;;
    ^*) [[ "$(head -n 1 "$out")" == "${expected#^}"* ]] ||
          fail "$what: standard output '$(head -c 200 "$out")' does not begin '${expected#^}'" ;;
    *) [ ! -s "$out" ] || fail "$what: standard output '$(head -c 200 "$out")', expected nothing" ;;
  esac
  [ "$(wc -l <"$err")" -eq "$lines" ] ||
    fail "$what: $(wc -l <"$err") lines on standard error, expected $lines: $(head -c 200 "$err")"
done

# Both programs word misuse alike, naming themselves.
for program in "$window" "$replay"; do
  name=$(basename "$program")
  got=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= "$program" --bogus 2>&1 >/dev/null </dev/null)
  [ "$got" = "$name: unknown option --bogus (see --help)" ] || fail "$name --bogus said '$got'"
done
echo "${#cases[@]} cases, $failures failures"
[ "$failures" -eq 0 ]
