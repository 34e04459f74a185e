#!/usr/bin/env bash
# The magazine in a real window under Xvfb, driven with xdotool: start,
# answer the mouse prompt, reach the top menu, open a review, page it, quit.
# The host's F12 screenshots, and what the window itself shows, must be the
# same screens as the headless host's at the same points, what its F11
# recorded must have the spectrum shape of the headless host's --wav-heard
# of the same tour, and no data file may be left behind; closing the window
# mid-run, SIGTERM, and SIGINT at the prompt must end it cleanly too. On a
# display that shares no memory with the program (as a remote one), the
# window must show the same.
# The text-mode screen, blinking, must show as the headless host draws it.
#   desktop_test.sh VOK X_WINDOW COMPARE COMPARE_SPECTRUM
set -euo pipefail
vok=$1 x_window=$2 compare=$3 compare_bands=$4
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "skipped: $tool is not installed"; exit 0; }
done
work=$(mktemp -d)
display=:$((90 + RANDOM % 400))
Xvfb $display -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
plain=:$((500 + RANDOM % 400))
Xvfb $plain -screen 0 1280x1024x24 -nolisten tcp -extension MIT-SHM >/dev/null 2>&1 &
xvfb_plain=$!
trap 'kill $xvfb $xvfb_plain 2>/dev/null || true; rm -rf "$work"' EXIT
# SDL's disk driver plays in real time into a file: a device with a clock.
export DISPLAY=$display SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/device.raw
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

fail() { echo "FAIL: $*"; exit 1; }
key() { xdotool search --sync --name '^VOK$' windowfocus --sync key --delay 50 "$@" >/dev/null 2>&1; }
# From a review page back out of the menus, which quits.
back_out() { key Escape; sleep 1; key Escape; sleep 1; key Escape; sleep 1; key Escape; }
# Waits up to 10 s for process $1 to end; its exit code (1 when it did not
# end, and is killed).
ended() {
  for _ in $(seq 100); do kill -0 $1 2>/dev/null || break; sleep 0.1; done
  if kill -0 $1 2>/dev/null; then
    kill -KILL $1
    wait $1 || true
    return 1
  fi
  wait $1
}
data_files_gone() { [ ! -e "$1/vok.snd" ] && [ ! -e "$1/vokissue.idx" ] && [ ! -e "$1/vokissue.txt" ]; }

# 1. The tour, in the window.
mkdir -p "$work/window" && cd "$work/window"
"$vok" >stdout.txt 2>stderr.txt &
pid=$!
sleep 1.5        # the console lines and the prompt
key n            # no mouse: the same screens as headless, without a cursor
sleep 9          # intro and fade-in
key F11          # record what is heard
key 1; sleep 1; key 1; sleep 1; key 1; sleep 2
key F12; sleep 1
"$x_window" grab window1.png || fail "cannot grab the window"
key Next; sleep 1.5
key F12; sleep 1
key F11
"$x_window" grab window2.png || fail "cannot grab the window"
back_out
ended $pid || fail "vok ended with $?"
data_files_gone . || fail "data files left behind"
shots=(vok-*.png)
[ ${#shots[@]} -ge 2 ] || fail "no F12 screenshots (${shots[*]})"
recordings=(vok-*.wav)
[ ${#recordings[@]} -eq 1 ] || fail "not one F11 recording (${recordings[*]})"
seconds=$(sox "${recordings[0]}" -n stat 2>&1 | awk '/^Length/ {print $3}')
awk -v s="$seconds" 'BEGIN { exit !(s > 5 && s < 9) }' || fail "the recording lasts $seconds s"
grep -q "stuttered" stderr.txt && echo "note: $(grep stuttered stderr.txt)"

# 2. The same tour, headless.
mkdir -p "$work/headless" && cd "$work/headless"
cat > tour.txt <<'SCRIPT'
wait 1500
key n
wait 9000
key 1
wait 1000
key 1
wait 1000
key 1
wait 2000
shot page1
key pgdn
wait 1500
shot page2
wait 3500
SCRIPT
"$vok" --headless --script tour.txt --out . --wav-heard heard.wav >/dev/null
cd "$work/window"
"$compare" "${shots[0]}" "$work/headless/page1.png" || fail "first page differs from the headless host"
"$compare" --window window1.png "$work/headless/page1.png" || fail "the window shows another first page"
"$compare" "${shots[1]}" "$work/headless/page2.png" || fail "second page differs from the headless host"
"$compare" --window window2.png "$work/headless/page2.png" || fail "the window shows another second page"
"$compare_bands" "${recordings[0]}" "$work/headless/heard.wav" 10.7 19 ||
  fail "what the window played has another spectrum than the headless --wav-heard"

# 3. Closing the window mid-run, and SIGTERM, leave no data files.
for how in close term; do
  mkdir -p "$work/$how" && cd "$work/$how"
  "$vok" >/dev/null 2>&1 &
  pid=$!
  sleep 1.5
  key n
  sleep 4
  [ -e vok.snd ] || fail "$how: the data files were never written"
  if [ $how = close ]; then "$x_window" close || fail "cannot close the window"; else kill -TERM $pid; fi
  ended $pid || fail "$how: vok ended with $?"
  data_files_gone . || fail "$how: data files left behind"
done
# SIGINT reaches a window that waits (at the prompt, for a key).
"$vok" >/dev/null 2>&1 &
pid=$!
sleep 1.5
kill -INT $pid
ended $pid || fail "SIGINT at the prompt: vok ended with $?"
# 4. The first page on the display without shared memory.
mkdir -p "$work/plain" && cd "$work/plain"
(
  export DISPLAY=$plain
  "$vok" >/dev/null 2>stderr.txt &
  pid=$!
  sleep 1.5; key n; sleep 9
  key 1; sleep 1; key 1; sleep 1; key 1; sleep 2
  "$x_window" grab window1.png || fail "cannot grab the window without shared memory"
  back_out
  ended $pid || fail "without shared memory: vok ended with $?"
)
"$compare" --window window1.png "$work/headless/page1.png" ||
  fail "without shared memory, the window shows another first page"
# 5. The text-mode screen, whose blinks are drawn cell by cell: each look at
# the window must show one of its two blink phases, and both must show.
mkdir -p "$work/text" && cd "$work/text"
printf 'wait 1500\nkey n\nwait 9000\nkey 2\nwait 500\nkey 2\nwait 2000\nshot a\nwait 114\nshot b\n' \
  >text.txt
"$vok" --headless --script text.txt --out . >/dev/null
cmp -s a.png b.png && fail "the text-mode screen shows no blink to check"
"$vok" >/dev/null 2>&1 &
pid=$!
sleep 1.5; key n; sleep 9
key 2; sleep 0.5; key 2; sleep 2
seen=
for look in 1 2 3 4 5 6; do
  "$x_window" grab look$look.png || fail "cannot grab the window"
  if "$compare" --window look$look.png a.png 2>/dev/null; then
    seen+=a
  elif "$compare" --window look$look.png b.png 2>/dev/null; then
    seen+=b
  else
    fail "look $look at the text-mode screen shows neither blink phase"
  fi
  sleep 0.1
done
[[ $seen == *a* && $seen == *b* ]] || fail "the text-mode screen did not blink in the window ($seen)"
key x; sleep 1; key Escape; sleep 1; key Escape  # out of the boards, then quit
ended $pid || fail "text-mode screen: vok ended with $?"
echo "desktop test passed"
