#!/usr/bin/env bash
# The magazine in a real window under Xvfb, driven with xdotool: start,
# answer the mouse prompt, reach the top menu, open a review, page it, quit.
# The host's F12 screenshots, and what the window itself shows, must be the
# same screens as the headless host's at the same points, what its F11
# recorded must have the spectrum shape of the headless host's --wav-heard
# of the same tour, and no data file may be left behind; closing the window
# mid-run, SIGTERM, SIGHUP, and SIGINT at the prompt must end it cleanly
# too, and a run folder left by a killed run goes at the next start. On a
# display that shares no memory with the program (as a remote one), the
# window must show the same.
# The text-mode screen, blinking, must show as the headless host draws it.
# As a reader meets it: an ordinary user (not root) starting it from /,
# screenshots and recordings in the desktop's folders, the last screen (the
# credits and the prompt, or the error report) kept until a key, two windows
# at once that never meet, three F12 presses within a second as three files,
# and a save folder that refuses (a message in the title, no crash).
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
# Keys to the window named VOK (its title may carry a note after a dash).
key() { xdotool search --sync --name '^VOK' windowfocus --sync key --delay 50 "$@" >/dev/null 2>&1; }
# The window of process $1 (SDL's first of its own: the one it shows), and
# keys to it.
window_of() { xdotool search --sync --onlyvisible --pid $1 2>/dev/null | head -1; }
key_to() {
  local w
  w=$(window_of $1)
  shift
  xdotool windowfocus --sync $w key --delay 50 "$@" >/dev/null 2>&1
}
# Waits up to 10 s for the title of window $1 to be $2.
title_is() {
  for _ in $(seq 100); do
    [ "$(xdotool getwindowname $1 2>/dev/null)" = "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
# The window $1 shows the headless snapshot $2 within 30 looks at uneven
# pauses (the text-mode cursor blinks; the snapshot has one of its phases).
shows() {
  local look
  for look in $(seq 30); do
    "$x_window" grab "$3.png" $1 || fail "cannot grab the window"
    "$compare" --window "$3.png" "$2" 2>/dev/null && return 0
    sleep 0.0$((look % 7 + 2))
  done
  return 1
}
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
# The run folders (vok-run-PID-XXXXXX) in the part's $TMPDIR.
run_folders() { find "$TMPDIR" -maxdepth 1 -name "vok-run-${1:-*}-*" | sort; }
# The parts below that open a window each have their own X server and run at
# once; each runs in its folder, with SDL's disk driver playing in real time
# into a file there (a device with a clock), its run folders in tmp/ there
# and its home (the desktop's folders) in home/.
in_part() {
  mkdir -p "$work/$1/tmp" "$work/$1/home" && cd "$work/$1"
  unset XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_PICTURES_DIR XDG_MUSIC_DIR XDG_DOCUMENTS_DIR
  export DISPLAY=$2 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/$1/device.raw
  export TMPDIR=$work/$1/tmp HOME=$work/$1/home
}
for name in tour quit text reader two report; do start_x $name; done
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
# The last screens: the credits and the DOS prompt after leaving by the
# menus, and the error report when a data file went missing.
for end in credits report; do
  mkdir $end
  steps='wait 1500\nkey n\nwait 9000\nkey esc\nwait 8000\n'
  [ $end = credits ] || steps='wait 1500\nkey n\nwait 9000\ndelete vokissue.txt\nkey 1\nwait 1000\nkey 1\nwait 1000\nkey 1\nwait 3000\n'
  printf "$steps" >$end.txt
  (cd $end && "$vok" --headless --script ../$end.txt --out . >/dev/null 2>&1) || true
done
# A review extract, as the headless host writes it into the current folder.
mkdir extract
printf 'wait 1500\nkey n\nwait 9000\nkey 1\nwait 1000\nkey 1\nwait 1000\nkey 1\nwait 2000\nkey e\nwait 1500\n' >extract.txt
(cd extract && "$vok" --headless --script ../extract.txt --out . >/dev/null)
extracts=(extract/*.rev)
[ -s "${extracts[0]}" ] || fail "the headless run extracted no review"
grep -q 'C:\\VOK>' credits/final.txt || fail "the headless credits end at no prompt"
grep -q 'Runtime Error 2' report/final.txt || fail "the headless run shows no error report"
headless=$work/headless

# After leaving by the menus (or the report), the window holds the last
# screen until a key: process $1 is still there, titled so, after 2 s (and
# shows the headless snapshot $4, when given); a key then ends it with
# code $2.
holds_until_key() {
  local w
  w=$(window_of $1)
  title_is $w "VOK — press a key to close" || fail "$3: the last screen is not held ($(xdotool getwindowname $w))"
  [ -z "${4:-}" ] || shows $w "$4" last || fail "$3: the window does not show the last screen"
  sleep 2
  kill -0 $1 2>/dev/null || fail "$3: the window closed without a key"
  key_to $1 space
  local code=0
  ended $1 || code=$?
  [ $code -eq $2 ] || fail "$3: exit code $code after the key, not $2"
}

# 1. The tour, in the window.
tour() {
  in_part tour "$(display_of tour)"
  "$vok" --save-dir saved >stdout.txt 2>stderr.txt &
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
  holds_until_key $pid 0 "the tour"
  [ -z "$(run_folders)" ] || fail "run folders left behind: $(run_folders)"
  local shots=(saved/vok-*.png)
  [ ${#shots[@]} -ge 2 ] || fail "no F12 screenshots (${shots[*]})"
  local recordings=(saved/vok-*.wav)
  [ ${#recordings[@]} -eq 1 ] || fail "not one F11 recording (${recordings[*]})"
  local seconds
  seconds=$(sox "${recordings[0]}" -n stat 2>&1 | awk '/^Length/ {print $3}')
  awk -v s="$seconds" 'BEGIN { exit !(s > 5 && s < 9) }' || fail "the recording lasts $seconds s"
  # SDL's disk driver never runs dry: it waits for each callback.
  ! grep -q "stuttered" stderr.txt || fail "a device that never ran dry: $(grep stuttered stderr.txt)"
  "$compare" "${shots[0]}" "$headless/page1.png" || fail "first page differs from the headless host"
  "$compare" --window window1.png "$headless/page1.png" || fail "the window shows another first page"
  "$compare" "${shots[1]}" "$headless/page2.png" || fail "second page differs from the headless host"
  "$compare" --window window2.png "$headless/page2.png" ||
    fail "the window shows another second page"
  "$compare_bands" "${recordings[0]}" "$headless/heard.wav" 10.7 19 ||
    fail "what the window played has another spectrum than the headless --wav-heard"
}

# 2. Closing the window mid-run, SIGTERM and SIGHUP (the terminal closed)
# leave no data files and no run folder, and do not wait for a key; SIGINT
# reaches a window that waits (at the prompt, for a key). The first start
# removes the folder of a run that was killed (its process gone), and no
# other: a live run's, one not named as a run's.
quit() {
  in_part quit "$(display_of quit)"
  local how pid gone
  sh -c 'exit 0' &
  gone=$!
  wait $gone
  mkdir -p tmp/vok-run-$gone-AbCdEf tmp/vok-run-$$-AbCdEf tmp/vok-runner-AbCdEf
  touch tmp/vok-run-$gone-AbCdEf/vok.snd
  for how in close TERM HUP; do
    "$vok" >/dev/null 2>&1 &
    pid=$!
    sleep 1.5
    key n
    sleep 4
    [ -e "$(run_folders $pid)/vok.snd" ] || fail "$how: the data files were never written"
    if [ $how = close ]; then "$x_window" close || fail "cannot close the window"; else kill -$how $pid; fi
    ended $pid || fail "$how: vok ended with $?"
    [ -z "$(run_folders $pid)" ] || fail "$how: the run folder was left behind"
  done
  [ ! -e tmp/vok-run-$gone-AbCdEf ] || fail "the folder of a killed run was not removed"
  [ -d tmp/vok-run-$$-AbCdEf ] && [ -d tmp/vok-runner-AbCdEf ] ||
    fail "a folder that is not a killed run's was removed"
  "$vok" >/dev/null 2>&1 &
  pid=$!
  sleep 1.5
  kill -INT $pid
  ended $pid || fail "SIGINT at the prompt: vok ended with $?"
}

# 3. The first page on the display without shared memory, and without a
# sound device (the same page; F11 says it has nothing to record). The
# window carries its 48 px icon (_NET_WM_ICON, as a window manager shows it).
plain() {
  in_part plain "$(display_of plain)"
  SDL_AUDIODRIVER=none "$vok" >/dev/null 2>stderr.txt &
  local pid=$!
  sleep 1.5
  local window
  window=$(window_of $pid)
  xprop -id "$window" _NET_WM_ICON >icon.txt 2>&1
  grep -q 'Icon (48 x 48)' icon.txt || fail "the window has no 48 px icon: $(head -2 icon.txt)"
  key F11
  title_is "$window" "VOK — no sound device to record from" ||
    fail "F11 without a sound device: the title is '$(xdotool getwindowname "$window")'"
  key n; sleep 9
  key 1; sleep 1; key 1; sleep 1; key 1; sleep 2
  "$x_window" grab window1.png || fail "cannot grab the window without shared memory"
  back_out
  holds_until_key $pid 0 "without shared memory"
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
  holds_until_key $pid 0 "the text-mode screen"
}

# 5. As a reader who is not root, from a launcher whose folder is /: the
# magazine starts, F12 and F11 save into the home's Pictures/VOK and
# Music/VOK (the folders user-dirs.dirs names, or the usual ones), and the
# credits and the prompt stay on the screen until a key. Then a save
# folder the reader may not write into: a message in the title and on
# stderr, and the magazine runs on.
reader() {
  in_part reader "$(display_of reader)"
  chmod 755 "$work"
  mkdir -p readonly home/.config
  chmod 555 readonly
  printf '%s\n' '# written by xdg-user-dirs-update' 'XDG_PICTURES_DIR="$HOME/Bilder"' >home/.config/user-dirs.dirs
  chown -R 65534:65534 home tmp
  chmod 777 .
  # Run in the background, this shell becomes the program (its $!). Only the
  # sanitizers' leak suppressions pass from the test's environment.
  as_reader() {
    cd / && exec setpriv --reuid=65534 --regid=65534 --clear-groups env -i DISPLAY=$DISPLAY \
      HOME=$HOME TMPDIR=$TMPDIR SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/reader/device.raw \
      ${LSAN_OPTIONS:+LSAN_OPTIONS=$LSAN_OPTIONS} "$vok" "$@"
  }
  as_reader >stdout.txt 2>stderr.txt &
  local pid=$!
  sleep 1.5; key_to $pid n; sleep 9
  key_to $pid F12; sleep 0.5
  key_to $pid F11; sleep 2; key_to $pid F11; sleep 0.5
  local shots=(home/Bilder/VOK/vok-*.png) recordings=(home/Music/VOK/vok-*.wav)
  [ -s "${shots[0]}" ] || fail "as a reader from /: no screenshot in Bilder/VOK ($(cat stderr.txt))"
  [ -s "${recordings[0]}" ] || fail "as a reader from /: no recording in Music/VOK ($(cat stderr.txt))"
  [ "$(stat -c %u "${shots[0]}")" = 65534 ] || fail "the screenshot is not the reader's"
  key_to $pid Escape
  holds_until_key $pid 0 "as a reader from /, the credits and the prompt" "$headless/credits/final.png"
  [ -z "$(run_folders)" ] || fail "as a reader: run folders left behind: $(run_folders)"

  as_reader --save-dir "$work/reader/readonly" >stdout.txt 2>stderr.txt &
  pid=$!
  sleep 1.5; key_to $pid n; sleep 2
  key_to $pid F12
  local w
  w=$(window_of $pid)
  title_is $w "VOK — cannot save the screenshot: Permission denied" ||
    fail "a refused save says '$(xdotool getwindowname $w)' in the title"
  grep -q "^vok: cannot save the screenshot: Permission denied$" stderr.txt ||
    fail "a refused save says '$(cat stderr.txt)' on stderr"
  [ -z "$(ls -A readonly)" ] || fail "a refused save left $(ls -A readonly)"
  sleep 2.5
  [ "$(xdotool getwindowname $w)" = VOK ] || fail "the title keeps its note: $(xdotool getwindowname $w)"
  "$x_window" close $w
  ended $pid || fail "after a refused save: exit code $?"
}

# 6. Two windows at once: each reaches a review page and saves its
# screenshots; one quits by its close button while the other reads on, with
# three F12 presses within a second (three files) and the review extracted
# twice (its DOS name, then numbered), and then leaves through the menus. Each had a run folder of its own; none is left.
two() {
  in_part two "$(display_of two)"
  "$vok" --save-dir one >/dev/null 2>one.txt &
  local first=$!
  "$vok" --save-dir two >/dev/null 2>two.txt &
  local second=$!
  sleep 2
  [ "$(run_folders $first | wc -l)" = 1 ] && [ "$(run_folders $second | wc -l)" = 1 ] ||
    fail "two windows do not have a run folder each: $(run_folders)"
  local pid
  for pid in $first $second; do key_to $pid n; done
  sleep 9
  for pid in $first $second; do key_to $pid 1; sleep 0.5; key_to $pid 1; sleep 0.5; key_to $pid 1; done
  sleep 2
  "$x_window" close $(window_of $first)
  ended $first || fail "the first of two windows ended with $?"
  kill -0 $second 2>/dev/null || fail "the second window ended with the first"
  key_to $second F12 F12 F12
  sleep 1
  local shots=(two/vok-*.png)
  [ ${#shots[@]} -eq 3 ] || fail "three F12 presses gave ${#shots[@]} files: ${shots[*]}"
  local shot
  for shot in "${shots[@]}"; do
    "$compare" "$shot" "$headless/page1.png" || fail "$shot is not the review page"
  done
  # E: the extract under its DOS name, and again numbered.
  local name
  name=$(basename "${extracts[0]}")
  key_to $second e; sleep 1.5; key_to $second e; sleep 1.5
  cmp -s "two/$name" "$headless/${extracts[0]}" || fail "the window's extract is not $name as headless"
  cmp -s "two/${name%.rev}-2.rev" "$headless/${extracts[0]}" || fail "the second extract is not ${name%.rev}-2.rev"
  key_to $second Next; sleep 1.5
  "$x_window" grab page2.png $(window_of $second)
  "$compare" --window page2.png "$headless/page2.png" || fail "the second window lost its page"
  local k
  for k in 1 2 3 4; do key_to $second Escape; sleep 1; done
  holds_until_key $second 0 "the second of two windows"
  [ -z "$(run_folders)" ] || fail "two windows left run folders: $(run_folders)"
}

# 7. The error report (a data file deleted while the magazine runs, found
# missing when a review is opened) stays
# on the screen until a key, then the run ends with the error's code.
report() {
  in_part report "$(display_of report)"
  "$vok" >/dev/null 2>stderr.txt &
  local pid=$!
  sleep 1.5; key_to $pid n; sleep 9
  rm "$(run_folders $pid)/vokissue.txt"
  key_to $pid 1; sleep 1; key_to $pid 1; sleep 1; key_to $pid 1; sleep 1
  holds_until_key $pid 2 "the error report" "$headless/report/final.png"
  grep -q "^vok: Runtime Error 2 at" stderr.txt || fail "the report's line is not on stderr"
  [ -z "$(run_folders)" ] || fail "the report left its run folder"
}

# VOK_DESKTOP_PARTS runs only the parts it names (to look at one).
parts=(${VOK_DESKTOP_PARTS:-tour quit plain text reader two report})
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
