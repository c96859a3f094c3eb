#!/usr/bin/env bash
# Static checks: clang-format holds the layout of every C++ file, clang-tidy
# the checks of .clang-tidy over the program and its tools. Needs a
# configured build directory for the compile commands (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${sources[@]}"

# The web host's files other than its key handling are compiled by the
# browser build alone, so the native compile commands do not cover them.
mapfile -t checked < <(git ls-files 'src/*.cpp' 'programs/*.cpp' 'tools/*.cpp' ':!src/hosts/web/*' ':!programs/page/*' 'src/hosts/web/DomKeys.cpp')
printf '%s\n' "${checked[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet 2>/dev/null
echo "static checks: clean"
