#!/usr/bin/env bash
# The editor's kit's package (scripts/kit-package): made from this build,
# lintian clean, unpacked into a fresh root, its vok-kit finds the engine's
# sources beside it, names its version and makes and checks a new issue.
# Skipped (77) where lintian is not installed.
set -euo pipefail
source_dir=$1 build=$2
command -v lintian >/dev/null || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
deb=$("$source_dir/scripts/kit-package" "$build" "$work/deb" 2>"$work/lintian.txt") ||
  { cat "$work/lintian.txt"; exit 1; }
dpkg-deb -x "$deb" "$work/root"
kit=$work/root/usr/bin/vok-kit
test -f "$work/root/usr/share/vok-kit/engine/CMakeLists.txt"
test -f "$work/root/usr/share/doc/vok-kit/making-an-issue.md"
"$kit" --version | grep -q '^vok-kit '
"$kit" --help | grep -q 'vok-kit preview'
"$kit" new "$work/pulse" >/dev/null
test -z "$("$kit" check "$work/pulse")"
# The package carries the checkout's own sources, not a build's.
! dpkg-deb -c "$deb" | grep -q 'engine/build/'
echo "kit package ok: $(basename "$deb")"
