#!/usr/bin/env bash
# Idle cost of the desktop host: runs vok in a window under Xvfb, waits on
# each screen a reader might leave it on, and prints the process's CPU use
# (percent of one core) and resident memory over a fixed time.
#   bench/desktop/idle.sh [VOK] [SECONDS]
set -euo pipefail
vok=${1:-build/default/src/vok}
seconds=${2:-10}
vok=$(realpath "$vok")
work=$(mktemp -d)
display=:$((500 + RANDOM % 400))
Xvfb $display -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=$display SDL_AUDIODRIVER=dummy
sleep 1
cd "$work"
"$vok" >/dev/null 2>&1 &
pid=$!
key() { xdotool search --sync --name '^VOK$' windowfocus --sync key --delay 50 "$@" >/dev/null 2>&1; }
ticks=$(getconf CLK_TCK)
measure() {
  local name=$1
  local t0 t1
  t0=$(awk '{print $14 + $15}' /proc/$pid/stat)
  sleep "$seconds"
  t1=$(awk '{print $14 + $15}' /proc/$pid/stat)
  local rss
  rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status)
  awk -v a="$t0" -v b="$t1" -v hz="$ticks" -v s="$seconds" -v r="$rss" -v n="$name" \
    'BEGIN { printf "%-28s cpu %5.2f %% of a core   rss %6.1f MB\n", n, (b - a) * 100 / hz / s, r / 1024 }'
}
sleep 1.5; key n; sleep 10
measure "menu, balls on"
key 5; sleep 0.5; key 2; sleep 1; key Escape; sleep 1
measure "menu, balls off"
key 3; sleep 0.5; key 1; sleep 1
measure "page"
key Escape; sleep 0.5; key Escape; sleep 0.5; key 2; sleep 0.5; key 2; sleep 1.5
measure "text-mode screen"
key x; sleep 1.5; key 1; sleep 2
measure "picture advert"
key x; sleep 1; key Escape; sleep 0.5; key Escape
wait $pid || true
