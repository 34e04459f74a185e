#!/usr/bin/env bash
# The magazine in a real window under Xvfb, driven with xdotool: start,
# answer the mouse prompt, reach the top menu, open a review, page it, quit.
# The host's F12 screenshots, and what the window itself shows, must be the
# same screens as the headless host's at the same points, what its F11
# recorded must have the spectrum shape of the headless host's --wav-heard
# of the same tour, and no data file may be left behind; closing the window
# mid-run, SIGTERM, SIGHUP, and SIGINT at the prompt must end it cleanly too. On a
# display that shares no memory with the program (as a remote one), the
# window must show the same.
# The text-mode screen, blinking, must show as the headless host draws it.
# The parts run at once, each on its own X server.
#   desktop_test.sh VOK X_WINDOW COMPARE COMPARE_SPECTRUM
set -euo pipefail
vok=$1 x_window=$2 compare=$3 compare_bands=$4
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "skipped: $tool is not installed"; exit 0; }
done
work=$(mktemp -d)
servers=()
trap 'kill ${servers[@]+"${servers[@]}"} 2>/dev/null || true; rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }
# An X server for NAME (more arguments go to Xvfb), on a display number it
# picks free itself; display_of NAME waits until it takes clients.
start_x() {
  local name=$1
  shift
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp "$@" 3>"$work/$name.display" \
    >/dev/null 2>&1 &
  servers+=($!)
}
display_of() {
  for _ in $(seq 100); do
    [ -s "$work/$1.display" ] && { echo ":$(cat "$work/$1.display")"; return; }
    sleep 0.1
  done
  fail "no X server for $1"
}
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
# The parts below that open a window each have their own X server and run at
# once; each runs in its folder, with SDL's disk driver playing in real time
# into a file there (a device with a clock).
in_part() {
  mkdir -p "$work/$1" && cd "$work/$1"
  export DISPLAY=$2 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/$1/device.raw
}
for name in tour quit text; do start_x $name; done
start_x plain -extension MIT-SHM  # a display that shares no memory with the program

# The headless host's pictures and sound of the same tours, to compare with.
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
printf 'wait 1500\nkey n\nwait 9000\nkey 2\nwait 500\nkey 2\nwait 2000\nshot a\nwait 114\nshot b\n' \
  >text.txt
"$vok" --headless --script text.txt --out . >/dev/null
cmp -s a.png b.png && fail "the text-mode screen shows no blink to check"
headless=$work/headless

# 1. The tour, in the window.
tour() {
  in_part tour "$(display_of tour)"
  "$vok" >stdout.txt 2>stderr.txt &
  local pid=$!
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
  local shots=(vok-*.png)
  [ ${#shots[@]} -ge 2 ] || fail "no F12 screenshots (${shots[*]})"
  local recordings=(vok-*.wav)
  [ ${#recordings[@]} -eq 1 ] || fail "not one F11 recording (${recordings[*]})"
  local seconds
  seconds=$(sox "${recordings[0]}" -n stat 2>&1 | awk '/^Length/ {print $3}')
  awk -v s="$seconds" 'BEGIN { exit !(s > 5 && s < 9) }' || fail "the recording lasts $seconds s"
  if grep -q "stuttered" stderr.txt; then echo "note: $(grep stuttered stderr.txt)"; fi
  "$compare" "${shots[0]}" "$headless/page1.png" || fail "first page differs from the headless host"
  "$compare" --window window1.png "$headless/page1.png" || fail "the window shows another first page"
  "$compare" "${shots[1]}" "$headless/page2.png" || fail "second page differs from the headless host"
  "$compare" --window window2.png "$headless/page2.png" ||
    fail "the window shows another second page"
  "$compare_bands" "${recordings[0]}" "$headless/heard.wav" 10.7 19 ||
    fail "what the window played has another spectrum than the headless --wav-heard"
}

# 2. Closing the window mid-run, SIGTERM and SIGHUP (the terminal closed)
# leave no data files; SIGINT
# reaches a window that waits (at the prompt, for a key).
quit() {
  in_part quit "$(display_of quit)"
  local how pid
  for how in close TERM HUP; do
    mkdir -p $how && cd $how
    "$vok" >/dev/null 2>&1 &
    pid=$!
    sleep 1.5
    key n
    sleep 4
    [ -e vok.snd ] || fail "$how: the data files were never written"
    if [ $how = close ]; then "$x_window" close || fail "cannot close the window"; else kill -$how $pid; fi
    ended $pid || fail "$how: vok ended with $?"
    data_files_gone . || fail "$how: data files left behind"
    cd ..
  done
  "$vok" >/dev/null 2>&1 &
  pid=$!
  sleep 1.5
  kill -INT $pid
  ended $pid || fail "SIGINT at the prompt: vok ended with $?"
}

# 3. The first page on the display without shared memory.
plain() {
  in_part plain "$(display_of plain)"
  "$vok" >/dev/null 2>stderr.txt &
  local pid=$!
  sleep 1.5; key n; sleep 9
  key 1; sleep 1; key 1; sleep 1; key 1; sleep 2
  "$x_window" grab window1.png || fail "cannot grab the window without shared memory"
  back_out
  ended $pid || fail "without shared memory: vok ended with $?"
  "$compare" --window window1.png "$headless/page1.png" ||
    fail "without shared memory, the window shows another first page"
}

# 4. The text-mode screen, whose blinks are drawn cell by cell: each look at
# the window must show one of its two blink phases, and both must show
# within 30 looks.
text() {
  in_part text "$(display_of text)"
  "$vok" >/dev/null 2>&1 &
  local pid=$!
  sleep 1.5; key n; sleep 9
  key 2; sleep 0.5; key 2; sleep 2
  # Looks at uneven pauses until both phases showed, so that they cannot
  # keep step with the blink.
  local seen= look=0
  while [[ $seen != *a* || $seen != *b* ]]; do
    ((++look <= 30)) || fail "the text-mode screen did not blink in the window ($seen)"
    "$x_window" grab look$look.png || fail "cannot grab the window"
    if "$compare" --window look$look.png "$headless/a.png" 2>/dev/null; then
      seen+=a
    elif "$compare" --window look$look.png "$headless/b.png" 2>/dev/null; then
      seen+=b
    else
      fail "look $look at the text-mode screen shows neither blink phase"
    fi
    sleep 0.0$((look % 7 + 2))
  done
  key x; sleep 1; key Escape; sleep 1; key Escape  # out of the boards, then quit
  ended $pid || fail "text-mode screen: vok ended with $?"
}

parts=(tour quit plain text)
pids=()
for part in "${parts[@]}"; do
  ( $part ) &
  pids+=($!)
done
failed=0
for i in "${!parts[@]}"; do
  wait ${pids[$i]} || { echo "part ${parts[$i]} failed"; failed=1; }
done
[ $failed -eq 0 ] || exit 1
echo "desktop test passed"
