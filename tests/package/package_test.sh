#!/usr/bin/env bash
# The Debian package of this build (cpack, as scripts/dist makes it):
# - made twice with one SOURCE_DATE_EPOCH, it is the same bytes, and every
#   file in it is dated then;
# - unpacked into a fresh root (dpkg-deb -x), its /usr/games/vok says the
#   build's version and runs a headless tour to the same snapshots, byte for
#   byte, as the build's vok;
# - lintian reports no error and no warning; appstreamcli validates its
#   metainfo; its man page renders with no warning from groff -ww and names
#   every option of --help, and its footer at 80 columns (man and mandoc)
#   keeps its three parts apart; its copyright is DEP-5 with the program's
#   MIT (Expat) licence and the font's, and AppStream says both.
# Says "skipped" (CTest's code 77; under CI a failure) without lintian,
# appstreamcli or dpkg-deb.
#   package_test.sh BUILD_DIR VOK
set -euo pipefail
build=$1 vok=$2
skip() {
  if [ "${CI:-}" = true ]; then echo "FAIL: $* (in CI the package test must run)"; exit 1; fi
  echo "skipped: $*"
  exit 77
}
for tool in cpack dpkg-deb lintian appstreamcli groff; do
  command -v $tool >/dev/null || skip "$tool is not installed (scripts/test installs it)"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# 1. Twice, the same bytes, every member dated by SOURCE_DATE_EPOCH.
export SOURCE_DATE_EPOCH=770428800 TZ=UTC  # 1994-06-01
for n in 1 2; do
  cpack --config "$build/CPackConfig.cmake" -B "$work/cpack$n" >"$work/cpack$n.log" 2>&1 ||
    fail "cpack: $(tail -5 "$work/cpack$n.log")"
done
deb=$(echo "$work"/cpack1/vok_*_amd64.deb)
[ -f "$deb" ] || fail "cpack made no vok_VERSION_amd64.deb: $(ls "$work/cpack1")"
cmp -s "$deb" "$work/cpack2/$(basename "$deb")" || fail "two packages of one build differ"
dates=$(dpkg-deb -c "$deb" | awk '{print $4, $5}' | sort -u)
[ "$dates" = "1994-06-01 00:00" ] || fail "the package's files are dated $dates"
version=$("$vok" --version | head -1)
[ "$("$vok" --help | head -1)" = "Usage: vok [OPTION]..." ] || fail "--help does not start with its usage line"
[ "$(basename "$deb")" = "vok_${version#vok }_amd64.deb" ] ||
  fail "the package $(basename "$deb") is not named for $version"

# 2. In a fresh root: the version, and a tour as the build's vok runs it.
root=$work/root
dpkg-deb -x "$deb" "$root"
[ "$("$root/usr/games/vok" --version | head -1)" = "$version" ] || fail "the packaged vok is not $version"
[ "$(dpkg-deb -f "$deb" Version)" = "${version#vok }" ] || fail "the package's Version is not $version"
printf '%s\n' "wait 1500" "shot prompt" "key n" "wait 10000" "key 1" "wait 1000" "key 1" \
  "wait 1000" "key 1" "wait 2000" "shot page1" >"$work/tour.txt"
for run in build packaged; do
  mkdir "$work/$run"
  program=$vok
  [ $run = build ] || program=$root/usr/games/vok
  (cd "$work/$run" && "$program" --headless --script ../tour.txt --out . >out.txt 2>&1) ||
    fail "the $run vok's tour failed: $(cat "$work/$run/out.txt")"
done
diff -r "$work/build" "$work/packaged" >/dev/null || fail "the tours differ: $(diff -rq "$work/build" "$work/packaged")"
[ -s "$work/packaged/page1.png" ] || fail "the tour left no page1.png"

# 3. What a packager checks.
lintian --allow-root --no-tag-display-limit "$deb" >"$work/lintian.txt" 2>&1 || true
! grep -E '^(E|W): ' "$work/lintian.txt" || fail "lintian reports the lines above"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >"$work/appstream.txt" 2>&1 ||
  fail "appstreamcli: $(cat "$work/appstream.txt")"
man=$root/usr/share/man/man6/vok.6.gz
zcat "$man" | groff -ww -man -Tutf8 -z 2>"$work/groff.txt"
[ ! -s "$work/groff.txt" ] || fail "groff -ww: $(cat "$work/groff.txt")"
page=$(MANWIDTH=80 man -l "$man" 2>&1)
for option in $("$vok" --help | grep -oE '^  -[-a-z]+' ); do
  grep -qF -- "$option" <<<"$page" || fail "the man page does not name $option"
done
# The footer: the release, the date and VOK(6), each apart from the next.
footers=("$(tail -1 <<<"$page")")
! command -v mandoc >/dev/null || footers+=("$(zcat "$man" | mandoc -T utf8 -O width=80 | tail -1)")
for footer in "${footers[@]}"; do
  [ ${#footer} -le 80 ] && [[ $footer =~ ^vok\ [0-9.]+\ {2,}[0-9-]{10}\ {2,}VOK\(6\)$ ]] ||
    fail "the man page's footer at 80 columns: '$footer'"
done
# The desktop entry under the AppStream id; SDL2 as old as the window needs
# (2.0.12), as dpkg-shlibdeps finds it.
[ -f "$root/usr/share/applications/io.github.vok.vok.desktop" ] ||
  fail "no desktop entry named for the AppStream id: $(ls "$root/usr/share/applications")"
# The icon at the sizes a menu and a dock ask for, each PNG as large as its folder says.
for size in 48 256; do
  icon=$root/usr/share/icons/hicolor/${size}x$size/apps/vok.png
  # A PNG's width and height: big-endian words at bytes 16 and 20.
  [ "$(od -An -tu4 --endian=big -j16 -N8 "$icon" 2>&1 | xargs)" = "$size $size" ] ||
    fail "no ${size}x$size icon: $(ls "$root/usr/share/icons/hicolor")"
done
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *"libsdl2-2.0-0 (>= 2.0.12)"* ]] || fail "the package depends on $depends"
copyright=$root/usr/share/doc/vok/copyright
grep -q '^License: CC-BY-SA-4.0' "$copyright" && grep -q 'Px IBM VGA8' "$copyright" ||
  fail "the copyright does not name the font's licence"
# The font's licence whole, as fonts-pc gives it (curly quotes and all).
licence_text() { awk '/^License: CC-BY-SA-4.0/ {n++; next} n == '"$2"' && !/^ / {exit} n == '"$2"'' "$1"; }
[ -f /usr/share/doc/fonts-pc/copyright ] &&
  ! cmp -s <(licence_text /usr/share/doc/fonts-pc/copyright 1) <(licence_text "$copyright" 2) &&
  fail "the copyright's CC-BY-SA-4.0 text is not fonts-pc's whole"
grep -q '^License: Expat$' "$copyright" && grep -q '^ Permission is hereby granted' "$copyright" ||
  fail "the copyright does not give the program's MIT licence"
grep -qF '<project_license>MIT AND CC-BY-SA-4.0</project_license>' "$root"/usr/share/metainfo/*.metainfo.xml ||
  fail "AppStream does not name MIT AND CC-BY-SA-4.0"
echo "ok: $(basename "$deb"), $(stat -c %s "$deb") bytes; lintian: $(grep -c '^I: ' "$work/lintian.txt") info tags"
