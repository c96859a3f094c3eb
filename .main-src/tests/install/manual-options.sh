#!/usr/bin/env bash
# A program's manual page describes exactly the options its --help lists:
# each --option of the help text has an entry under OPTIONS (a line
# ".B \-\-option", ".BI ..." or ".BR ..."), and each entry there is in the
# help text. Adding or removing an option means updating the page too.
#
# Usage: manual-options.sh PROGRAM MANUAL_PAGE
set -euo pipefail
program=$1 page=$2

listed=$("$program" --help | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u)
described=$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$page" |
  sed -n 's/^\.B[IR]\{0,1\} \\-\\-\([a-z0-9\\-]*\).*/--\1/p' | sed 's/\\-/-/g' | sort -u)

missing=$(comm -23 <(echo "$listed") <(echo "$described"))
stale=$(comm -13 <(echo "$listed") <(echo "$described"))
[ -z "$missing" ] || echo "$(basename "$page"): not described: $(echo $missing)" >&2
[ -z "$stale" ] || echo "$(basename "$page"): described but not in --help: $(echo $stale)" >&2
[ -z "$missing" ] && [ -z "$stale" ]
