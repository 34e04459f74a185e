#!/usr/bin/env bash
# Installs what the build and the tests need (Debian 12), then configures and
# builds the given CMake preset. Used by scripts/run and scripts/test.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ clang libgtest-dev libbenchmark-dev libpng-dev libsdl2-dev libx11-dev
          libfreetype-dev fonts-pc openmpt123 xmp ansilove sox xvfb xdotool x11-utils unzip zip gzip
          tidy w3m chromium emscripten nodejs python3)
# npm comes with Debian's nodejs as its own package, or inside another nodejs.
command -v npm >/dev/null || packages+=(npm)
# The Windows build and its tests under Wine (scripts/mingw-deps.sh builds
# SDL2 and libpng from Debian's sources with dpkg-dev's dpkg-source).
windows=false
for preset in "$@"; do [ "$preset" != windows ] || windows=true; done
if $windows; then
  packages+=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 dpkg-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

# The browser test's driver and the archive's accessibility checker
# (tests/host/web/package-lock.json pins them).
if [ ! -d tests/host/web/node_modules/puppeteer-core ] || [ ! -d tests/host/web/node_modules/axe-core ]; then
  npm ci --prefix tests/host/web --no-audit --no-fund --loglevel=error </dev/null
fi

if $windows; then
  VOK_MINGW_PREFIX=$(scripts/mingw-deps.sh)
  export VOK_MINGW_PREFIX
fi

for preset in "$@"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done
