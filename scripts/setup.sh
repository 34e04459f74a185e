#!/usr/bin/env bash
# Installs what the given CMake presets need (Debian 12), by purpose, then
# configures and builds them:
#   scripts/setup.sh [--tests] [--package] [--list] PRESET...
# With no flag only what building and running them takes (scripts/run: the
# window's build, no tests); --tests adds the tests, their peers and the
# browser (scripts/test), --package the tools that make and check the
# release files (scripts/dist). Used by scripts/run, test, dist, web and
# windows. --list prints the Debian packages they need, installs and builds
# nothing (bench/setup_sizes.sh measures them).
set -euo pipefail
cd "$(dirname "$0")/.."

tests=false package=false list=false
while [ $# -gt 0 ] && [[ $1 == --* ]]; do
  case $1 in
    --tests) tests=true ;;
    --package) package=true ;;
    --list) list=true ;;
    *) echo "setup.sh: unknown flag $1" >&2; exit 2 ;;
  esac
  shift
done

# Building and running the window (the tools rasterise the text font of
# fonts-pc with FreeType).
packages=(cmake ninja-build g++ libpng-dev libsdl2-dev libx11-dev libfreetype-dev fonts-pc)
for preset in "$@"; do
  case $preset in
    # The browser build; scripts/web serves it with Python's http.server.
    web) packages+=(emscripten nodejs python3) ;;
    # The Windows build (scripts/mingw-deps.sh builds SDL2 and libpng from
    # Debian's sources with dpkg-dev's dpkg-source).
    windows) packages+=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev) ;;
    asan) packages+=(clang) ;;
  esac
done
# The tests, and the peers they check the formats against; ccache, which
# every build here uses when it is installed (cmake/ccache.cmake), so that
# a second clone of the checkout builds from the cache.
if $tests; then
  packages+=(ccache libgtest-dev libbenchmark-dev openmpt123 xmp ansilove sox xvfb xdotool x11-utils unzip strace
             zip tidy w3m chromium firefox-esr nodejs python3 lintian appstream man-db mandoc dpkg-dev wine wine64)
  # npm comes with Debian's nodejs as its own package, or inside another nodejs.
  command -v npm >/dev/null && ! $list || packages+=(npm)
fi
# The release files: the package's dependencies (dpkg-shlibdeps), its
# checks, the zips.
if $package; then
  packages+=(dpkg-dev lintian appstream man-db mandoc zip)
fi
if $list; then
  printf '%s\n' "${packages[@]}" | sort -u
  exit 0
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
if $tests && { [ ! -d tests/host/web/node_modules/puppeteer-core ] ||
               [ ! -d tests/host/web/node_modules/axe-core ]; }; then
  npm ci --prefix tests/host/web --no-audit --no-fund --loglevel=error </dev/null
fi

for preset in "$@"; do
  if [ "$preset" = windows ]; then
    VOK_MINGW_PREFIX=$(scripts/mingw-deps.sh)
    export VOK_MINGW_PREFIX
  fi
  # The default preset builds the tests and benchmarks only for --tests.
  flags=()
  if [ "$preset" = default ] && ! $tests; then flags=(-DVOK_TESTS=OFF -DVOK_BENCH=OFF); fi
  cmake --preset "$preset" "${flags[@]}" >/dev/null
  cmake --build --preset "$preset"
done
