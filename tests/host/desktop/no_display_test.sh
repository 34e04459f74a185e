#!/usr/bin/env bash
# Without a display the magazine says so, points to --headless and ends with
# 1 before it writes anything (SDL's invisible fallback drivers are refused).
#   no_display_test.sh VOK
set -euo pipefail
vok=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/run" && cd "$work/run"
rc=0
env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy timeout 30 "$vok" \
  </dev/null >"$work/stdout.txt" 2>"$work/stderr.txt" || rc=$?
[ $rc -eq 1 ] || { echo "FAIL: exit code $rc, not 1"; cat "$work/stderr.txt"; exit 1; }
grep -q -- "vok: no display.*--headless" "$work/stderr.txt" ||
  { echo "FAIL: no message"; cat "$work/stderr.txt"; exit 1; }
[ -z "$(ls -A .)" ] || { echo "FAIL: files written:"; ls -A .; exit 1; }
echo "ok"
