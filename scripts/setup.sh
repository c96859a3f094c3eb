#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, skipping what is
# already there. Runs without questions; uses sudo when not root.
# `setup.sh --arm64` adds the arm64 cross compiler, the :arm64 libraries and
# qemu for `make test-arm64`; `setup.sh --web-tests` adds the browser test's
# npm packages for `make test-web`, the one target that reaches the npm
# registry (`make run` and `make test` never do).
set -euo pipefail

# lld links the static replay with its functions in order; gnuplot-nox is
# the reference plotter `make bench` times the replay against.
packages=(
  build-essential cmake pkg-config lld
  libsdl2-dev libpng-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  hershey-fonts-data console-setup-linux
  clang libclang-rt-14-dev clang-tidy clang-format
  xvfb xauth xdotool x11-apps x11-utils xclip libxdamage-dev openbox
  dpkg-dev file lintian desktop-file-utils appstream man-db groff-base
  emscripten chromium brotli
  gnuplot-nox
)
# Node.js and npm run the browser build's tools and test; a Node.js that is
# already installed (perhaps a newer one from elsewhere) is used as it is.
command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)

arm64=false
web_tests=false
case "${1:-}" in
  --arm64) arm64=true ;;
  --web-tests) web_tests=true ;;
  "") ;;
  *) echo "setup: unknown option $1 (--arm64 or --web-tests)" >&2; exit 2 ;;
esac
if $arm64; then
  packages+=(g++-aarch64-linux-gnu qemu-user libpng-dev:arm64 zlib1g-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if $arm64 && ! dpkg --print-foreign-architectures | grep -qx arm64; then
    "${sudo_cmd[@]}" dpkg --add-architecture arm64
  fi
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser test's npm packages (puppeteer-core, which drives the installed
# chromium and downloads no browser; ESLint for the page's script), as its
# lock file pins them.
$web_tests || exit 0
web_test_folder="$(dirname "$0")/../tests/web"
if [ ! -f "$web_test_folder/node_modules/.package-lock.json" ] ||
   [ "$web_test_folder/package-lock.json" -nt "$web_test_folder/node_modules/.package-lock.json" ]; then
  echo "setup: installing the browser test's npm packages"
  (cd "$web_test_folder" && npm ci --no-audit --no-fund --loglevel=error)
fi
