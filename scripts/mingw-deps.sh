#!/usr/bin/env bash
# Builds SDL2 and libpng for MinGW-w64 from Debian's own source packages (the
# versions this Debian ships), static only, into a cache outside the checkout
# that every clone on this machine shares: VOK_MINGW_PREFIX, by default
# ~/.cache/vok/mingw-w64/PACKAGE-VERSIONS_settings-KEY, KEY naming the build
# settings below (options, toolchain file, compiler), so that a cache built
# otherwise is never taken for this one. zlib is Debian's libz-mingw-w64-dev.
# Prints the prefix. Nothing is fetched but from this machine's apt sources:
# where they have no deb-src entry, one is added beside the existing ones.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# deb-src for the same mirrors and suites as the deb entries (deb822 files
# and one-line sources.list alike).
if ! apt-get source --print-uris -qq libpng1.6 >/dev/null 2>&1; then
  list=/etc/apt/sources.list.d/vok-deb-src.sources
  echo "Adding Debian's source entries: $list" >&2
  {
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] && [ "$f" != "$list" ] || continue
      awk 'BEGIN { RS = ""; ORS = "\n\n" }
           /(^|\n)Types:[^\n]*deb([ \n]|$)/ && !/Types:[^\n]*deb-src/ {
             sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
    done
    if [ -f /etc/apt/sources.list ]; then
      awk '$1 == "deb" {
             uri = ""; for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { uri = $i; break }
             if (uri == "") next
             suite = $(i + 1); comps = ""; for (j = i + 2; j <= NF; j++) comps = comps " " $j
             printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:%s\n\n", uri, suite, comps }' \
        /etc/apt/sources.list
    fi
  } | $sudo tee "$list" >/dev/null
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
fi

toolchain=$here/cmake/mingw-w64.cmake
# SDL2 with what the desktop host uses: a window with its surface, events,
# keyboard, mouse and audio (WASAPI and winmm, and the disk driver that the
# Wine tests play into). No renderers, OpenGL, Vulkan or DirectX, no
# joysticks, haptics, sensors or HID devices, no power, locale, file-system
# or URL calls.
sdl_settings=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
              -DSDL_RENDER=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF
              -DSDL_DIRECTX=OFF -DSDL_RENDER_D3D=OFF -DSDL_OFFSCREEN=OFF
              -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_XINPUT=OFF
              -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_FILESYSTEM=OFF -DSDL_MISC=OFF)
png_settings=(-DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
              -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a
              -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include)
settings=$({ printf '%s\n' "${sdl_settings[@]}" "${png_settings[@]}"; cat "$toolchain"
             x86_64-w64-mingw32-gcc-posix -dumpfullversion; } | sha256sum | cut -c1-12)

# The cache is named for the newest source versions the apt lists offer and
# for the settings.
newest() { apt-cache showsrc "$1" | awk '/^Version:/ {print $2}' | sort -V | tail -1; }
prefix=${VOK_MINGW_PREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/vok/mingw-w64/sdl2-$(newest libsdl2)_png-$(newest libpng1.6)_settings-$settings}
if [ -f "$prefix/.complete" ]; then
  if [ "$(cat "$prefix/settings" 2>/dev/null)" != "$settings" ]; then
    # Only a prefix given by VOK_MINGW_PREFIX can get here; other builds may
    # be using it, so it is left as it is.
    echo "$prefix was built with other settings than scripts/mingw-deps.sh's ($settings);" \
         "unset VOK_MINGW_PREFIX to build or use the cache for these" >&2
    exit 1
  fi
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d)
# The newest version of a source package that the mirrors serve (a
# security suite may list a version whose files it does not hold).
fetch() {
  local version
  for version in $(apt-cache showsrc "$1" | awk '/^Version:/ {print $2}' | sort -Vr); do
    if (cd "$work" && apt-get source -qq "$1=$version" >"$1.log" 2>&1 </dev/null); then
      echo "$1 $version"
      return
    fi
  done
  echo "apt-get source $1 failed (see $work/$1.log)" >&2
  return 1
}
echo "Building SDL2 and libpng for Windows from Debian's sources into $prefix (once per machine)" >&2
fetch libsdl2 >"$work/versions"
fetch libpng1.6 >>"$work/versions"
common=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_INSTALL_PREFIX="$prefix.partial")
(
  cd "$work"
  cmake "${common[@]}" -S libsdl2-*/ -B sdl "${sdl_settings[@]}"
  cmake --build sdl
  cmake --install sdl
  cmake "${common[@]}" -S libpng1.6-*/ -B png "${png_settings[@]}"
  cmake --build png
  cmake --install png
) >"$work/build.log" 2>&1 || { echo "the MinGW build of SDL2 or libpng failed: $work/build.log" >&2; exit 1; }
cp "$work/versions" "$prefix.partial/versions"
echo "$settings" >"$prefix.partial/settings"
rm -rf "$prefix" "$work"
mv "$prefix.partial" "$prefix"
touch "$prefix/.complete"
echo "$prefix"
