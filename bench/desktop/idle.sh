#!/usr/bin/env bash
# Idle cost of the desktop host: runs vok in a window under Xvfb, waits on
# each screen a reader might leave it on, and prints per thread its CPU use
# (percent of one core) and its wake-ups per second (voluntary context
# switches: each is a sleep or a wait that ended), then the process's totals
# and resident memory. Whatever vok prints on stderr (an underrun count, for
# one) follows at the end.
#   bench/desktop/idle.sh [VOK] [SECONDS]
# SDL_AUDIODRIVER chooses the audio driver (default dummy; disk writes what
# is played to sdlaudio.raw in a scratch folder).
set -euo pipefail
vok=${1:-build/default/src/vok}
seconds=${2:-10}
vok=$(realpath "$vok")
work=$(mktemp -d)
display=:$((500 + RANDOM % 400))
Xvfb $display -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
pid=
trap 'kill $xvfb 2>/dev/null || true; [ -z "$pid" ] || kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=$display SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
cd "$work"
"$vok" >/dev/null 2>stderr.txt &
pid=$!
key() { xdotool search --sync --name '^VOK$' windowfocus --sync key --delay 50 "$@" >/dev/null 2>&1; }

# One line per thread: id, time on a CPU (ns), voluntary switches, name.
threads() {
  local t
  for t in /proc/$pid/task/*; do
    local run
    read -r run _ <"$t/schedstat" 2>/dev/null || continue
    echo "${t##*/} $run $(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status") $(cat "$t/comm")"
  done
}

measure() {
  local name=$1
  threads >before.txt
  sleep "$seconds"
  threads >after.txt
  local rss
  rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status)
  echo "$name"
  awk -v s="$seconds" -v r="$rss" '
    NR == FNR { cpu[$1] = $2; sw[$1] = $3; next }
    ($1 in cpu) {
      c = ($2 - cpu[$1]) * 100 / 1e9 / s
      w = ($3 - sw[$1]) / s
      name = $4
      for (i = 5; i <= NF; ++i) name = name " " $i
      printf "  %-16s cpu %5.2f %%   wake-ups %6.1f /s\n", name, c, w
      total_c += c
      total_w += w
    }
    END { printf "  %-16s cpu %5.2f %%   wake-ups %6.1f /s   rss %5.1f MB\n", "all", total_c, total_w, r / 1024 }
  ' before.txt after.txt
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
key x; sleep 1; key Escape; sleep 0.5; key Escape; sleep 4
measure "last screen, held"
xdotool search --sync --name '^VOK' windowfocus --sync key space >/dev/null 2>&1
wait $pid || true
pid=
if [ -s stderr.txt ]; then
  echo "vok's stderr:"
  cat stderr.txt
fi
