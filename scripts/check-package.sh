#!/usr/bin/env bash
# Builds the Debian package in BUILD_DIR and checks it as a user gets it:
# unpacked into a temporary root, the installed replay tool renders the
# typical run byte for byte as the build folder's does, both programs report
# the build's version under their own names, and the desktop entry, the metainfo, the manual pages
# and the icons pass their validators. lintian must report no error; its
# warnings are shown.
#
# Usage: scripts/check-package.sh BUILD_DIR
set -euo pipefail
build=$(realpath "${1:?usage: check-package.sh BUILD_DIR}")
source=$(realpath "$(dirname "$0")/..")
source=$(realpath "$(dirname "$0")/..")
fail() {
  echo "check-package: $*" >&2
  exit 1
}

rm -f "$build"/slopewright_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/slopewright_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one package in $build, found: ${debs[*]}"
deb=${debs[0]}
echo "check-package: $(basename "$deb")"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"

# The installed tool's picture of the typical run; it stops at the key wait
# after the graph (status 3).
status=0
"$root/usr/bin/slopewright-replay" --keys '  c1{Enter}2{Enter}4{Enter}3{Enter}' --png "$root/typical-run.png" \
  >/dev/null 2>&1 || status=$?
[ "$status" -eq 3 ] || fail "the installed slopewright-replay ended the typical run with status $status"
cmp "$root/typical-run.png" "$build/icons/typical-run.png" ||
  fail "the installed slopewright-replay's picture differs from the build folder's"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
for program in slopewright slopewright-replay; do
  said=$("$root/usr/bin/$program" --version)
  [ "$said" = "$program $version" ] || fail "$program --version says '$said', not '$program $version'"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"

# Run-time dependencies: the libraries dpkg-shlibdeps found, and the Hershey
# fonts the title and credits are read from.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in hershey-fonts-data libsdl2-2.0-0 libc6; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done

# The licence: the package's copyright file is the source tree's, in the
# machine-readable format; the program is under the MIT (Expat) licence with
# LICENSE's notice and words, and the Hershey font under the terms Debian's
# hershey-fonts-data states, word for word. The metainfo says MIT too.
copyright=$root/usr/share/doc/slopewright/copyright
cmp -s "$copyright" "$source/packaging/copyright" || fail "the package's copyright file is not packaging/copyright"
# The words of the licence NAME given in the copyright file $1, one a line.
licence_words() {
  awk -v name="$2" '$0 == "License: " name { inside = 1; next }
    inside && /^[^ ]/ { exit } inside && $0 != " ." { print }' "$1" | tr -s ' \t' '\n\n' | sed '/^$/d'
}
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file does not say it is in the machine-readable format"
grep -qxF 'Copyright: 2026 The Slopewright developers' "$copyright" &&
  grep -qxF 'Copyright (c) 2026 The Slopewright developers' "$source/LICENSE" ||
  fail "the copyright file and LICENSE do not both name 2026 The Slopewright developers"
[ "$(awk '/^Files: \*$/ { getline; getline; print }' "$copyright")" = "License: Expat" ] ||
  fail "the copyright file does not put the program (Files: *) under the Expat licence"
diff <(licence_words "$copyright" Expat) <(sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE" |
  tr -s ' \t' '\n\n' | sed '/^$/d') >/dev/null || fail "the copyright file's Expat licence is not LICENSE's"
hershey=/usr/share/doc/hershey-fonts-data/copyright
if [ -f "$hershey" ]; then
  words=$(licence_words "$copyright" hershey-license)
  [ -n "$words" ] && [ "$words" = "$(licence_words "$hershey" hershey-license)" ] ||
    fail "the copyright file's Hershey font terms are not those of $hershey"
fi
grep -q '<project_license>MIT</project_license>' "$root"/usr/share/metainfo/*.metainfo.xml ||
  fail "the metainfo does not give the project's licence as MIT"

desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >/dev/null ||
  appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml

for page in "$root"/usr/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done

for icon in "$root"/usr/share/icons/hicolor/*/apps/slopewright.png; do
  size=$(basename "$(dirname "$(dirname "$icon")")")
  actual=$(file -b "$icon" | sed -n 's/^PNG image data, \([0-9]*\) x \([0-9]*\),.*/\1x\2/p')
  [ "$actual" = "$size" ] || fail "$icon is $actual, not $size"
done

# lintian refuses nothing as root, but says so; keep that notice out.
report=$(lintian --fail-on none --info "$deb" 2>&1 | grep -v 'running with root privileges' || true)
[ -z "$report" ] || echo "$report"
if grep -q '^E: ' <<<"$report"; then fail "lintian reports errors"; fi
echo "check-package: the package installs and passes its checks"
