#!/usr/bin/env bash
# vok.exe under Wine against the Linux build, as a Windows reader meets it:
# the same archive from --export, the same messages and exit codes for bad
# input and the same --version and --help, the version information of
# vok.exe's resources, folders and a script with non-ASCII letters in their
# names (--out and the script made new: no stray folder beside them),
# vok.com typed as "vok" in cmd (waits, the same output and code), Ctrl+C
# in a console, and the window under Xvfb, started from a folder it may not
# write into: its data files in a run folder of its own under %TEMP%, keys
# reach a review page, F12's screenshot (three presses within a second:
# three files) equals the headless snapshot of the same screen, F11 records
# what is heard, both into a --save-dir with non-ASCII letters, a save
# folder that cannot be made says so in the title, the credits and the
# prompt, or the error report, stay until a key, and closing the window, or
# logging off, removes the data files and the run folder and exits 0.
#   wine_test.sh VOK.EXE VOK X_WINDOW COMPARE_SHOT
set -euo pipefail
. "$(dirname "$0")/wine_env.sh" "$1"
vok=$2 x_window=$3 compare=$4
work=$(mktemp -d)
server=
trap 'wineserver --kill 2>/dev/null || true; [ -z "$server" ] || kill $server 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# What a console shows, less a Windows console's CR before each LF.
same_output() { cmp -s <(tr -d '\r' <"$1") "$2"; }
data_files_gone() { [ ! -e "$1/vok.snd" ] && [ ! -e "$1/vokissue.idx" ] && [ ! -e "$1/vokissue.txt" ]; }
# The window's run folders (vok-run-PID-XXXXXX) in Wine's %TEMP% ($temp,
# found once Wine has its display).
run_folders() { find "$temp" -maxdepth 1 -name 'vok-run-*' | sort; }
# The window program in this folder, playing into SDL's disk driver in real
# time (a device with a clock); its process is $pid.
# The sound goes to $work/device.raw: the folder may refuse files.
start_window() {
  (export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/device.raw
   eval "exec $wine $*" >"$work/out.txt" 2>"$work/err.txt") &
  pid=$!
}
# Process $1 ends within 10 s with exit code ${3:-0}, its run folder gone.
ends_cleanly() {
  for _ in $(seq 100); do kill -0 $1 2>/dev/null || break; sleep 0.1; done
  kill -0 $1 2>/dev/null && { kill -KILL $1; fail "$2 did not end vok.exe"; }
  local code
  set +e; wait $1; code=$?; set -e
  [ $code -eq ${3:-0} ] || fail "$2: exit code $code ($(cat "$work/err.txt"))"
  [ -z "$(run_folders)" ] || fail "$2 left its run folder: $(run_folders)"
}
window() { xdotool search --onlyvisible --name '^VOK' 2>/dev/null | head -1; }
key() { xdotool windowfocus --sync "$(window)" key --delay 50 "$@" >/dev/null 2>&1; }
# Waits until the window is there (Wine starts more slowly than Linux; the
# prompt is there once the window is).
await_window() {
  for _ in $(seq 300); do [ -n "$(window)" ] && break; sleep 0.1; done
  [ -n "$(window)" ] || fail "vok.exe opened no window ($(cat "$work/err.txt"))"
  sleep 1.5
}
# Waits up to 10 s for the window's title to be $1.
title_is() {
  for _ in $(seq 100); do [ "$(xdotool getwindowname "$(window)" 2>/dev/null)" = "$1" ] && return 0; sleep 0.1; done
  return 1
}
# The window shows the headless snapshot $1 within ${2:-30} looks (the text
# cursor blinks; a loaded machine draws late).
shows() {
  local look
  for look in $(seq ${2:-30}); do
    "$x_window" grab "$work/look.png" "$(window)" && "$compare" --window "$work/look.png" "$1" 2>/dev/null && return 0
    sleep 0.0$((look % 7 + 2))
  done
  return 1
}
# The last screen stays, titled so, for 2 s and more, and shows $1; a key
# then ends the run with code $2.
holds_until_key() {
  title_is "VOK — press a key to close" || fail "$3: the last screen is not held ($(xdotool getwindowname "$(window)"))"
  shows "$1" || fail "$3: the window does not show the last screen"
  sleep 2
  kill -0 $pid 2>/dev/null || fail "$3: the window closed without a key"
  key space
  ends_cleanly $pid "$3" $2
}

# Every Wine program of this test on one X server: Wine's session (its
# server and desktop) takes the display of its first program, so one left
# from an earlier test without a display is waited out first.
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || fail "Xvfb and xdotool are needed"
cd "$work"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>display >/dev/null 2>&1 &
server=$!
for _ in $(seq 100); do [ -s display ] && break; sleep 0.1; done
export DISPLAY=:$(cat display)
wineserver --wait
temp=$(winepath -u "$(wine cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')" 2>/dev/null)
[ -d "$temp" ] || fail "no %TEMP% folder under Wine ($temp)"

# 1. The archive: every file the same, byte for byte.
"$vok" --export linux >/dev/null
eval "$wine --export windows" >/dev/null
diff -r linux windows >/dev/null || fail "the archives differ: $(diff -rq linux windows | head -5)"
echo "the archive: the same $(find linux -type f | wc -l) files"

# 2. Bad input: the same message and exit code on both.
printf 'wait 100\nfly away\n' >bad.script
printf 'wait 100\n' >ok.script
cases=("--bogus" "--headless --script bad.script" "--headless --script missing.script"
       "--max-seconds x" "--sound-card-port 300" "--export ok.script"
       "--headless --script ok.script --out ok.script/shots" "--max-seconds 0x10"
       "--headless --script ok.script --wav ok.script" "--headless --script ok.script --wav-heard final.png"
       "--save-dir" "--headless --script ok.script --save-dir x" "--version" "--help")
for args in "${cases[@]}"; do
  set +e
  "$vok" $args >linux.out 2>linux.err; linux=$?
  eval "$wine $args" >windows.out 2>windows.err; windows=$?
  set -e
  [ $linux -eq $windows ] || fail "'$args': exit code $windows under Wine, $linux on Linux"
  same_output windows.err linux.err ||
    fail "'$args': Wine printed '$(cat windows.err)', Linux '$(cat linux.err)'"
  same_output windows.out linux.out || fail "'$args': the standard outputs differ"
done
echo "bad input, --version and --help: the same ${#cases[@]} messages and exit codes"
# The version information Windows shows in the file's properties: the same
# string as --version.
version=$("$vok" --version | head -1)
for field in FileVersion ProductVersion; do
  strings -el "$vok_exe" | grep -A1 -xF "$field" | grep -qxF "${version#vok }" ||
    fail "vok.exe's $field is not ${version#vok }"
done
strings -el "$vok_exe" | grep -A1 -xF LegalCopyright | grep -q "MIT licence" ||
  fail "vok.exe's LegalCopyright does not name the MIT licence"
strings "$vok_exe" | grep -q 'requestedExecutionLevel level="asInvoker"' ||
  fail "vok.exe's manifest does not ask to run asInvoker"
# vok.com beside vok.exe: "vok" typed in cmd finds it first, and it waits
# for vok.exe, with its output and its exit code, as on Linux.
vok_com=$(dirname "$vok_exe")/vok.com
[ -f "$vok_com" ] || fail "no vok.com beside $vok_exe"
mkdir console
cp "$vok_exe" "$vok_com" console/
for args in "--bogus" "--version" "--heap-kb 700"; do
  set +e
  "$vok" $args >linux.out 2>linux.err; linux=$?
  wine cmd /c "cd /d $(winepath -w "$work/console") && vok $args" >windows.out 2>windows.err
  windows=$?
  set -e
  [ $linux -eq $windows ] || fail "'vok $args' in cmd: exit code $windows, on Linux $linux"
  same_output windows.out linux.out && same_output windows.err linux.err ||
    fail "'vok $args' in cmd printed '$(cat windows.out windows.err)'"
done
echo "vok.com in cmd: the same output and exit codes"

# 3. Names with letters beyond ASCII: the current folder, a script made
# here, and an --out that is not there yet (made, and nothing else beside
# it: no folder of the name's bytes read one by one).
mkdir -p "Zeitschrift für Leser"
cd "Zeitschrift für Leser"
printf 'wait 500\nkey n\nwait 3000\nshot menü\n' >'Fahrt €.script'
eval "$wine --headless --script 'Fahrt €.script' --out 'Ausgabe é'" >"$work/out.txt" 2>"$work/err.txt" ||
  fail "a run in a folder named with non-ASCII letters: $(cat "$work/err.txt")"
[ -s "Ausgabe é/menü.png" ] && [ -s "Ausgabe é/final.png" ] ||
  fail "no snapshots in the folder with non-ASCII letters"
[ "$(ls -A | LC_ALL=C sort | tr '\n' '|')" = "Ausgabe é|Fahrt €.script|" ] ||
  fail "beside the script and the --out folder: $(ls -A)"
data_files_gone . || fail "data files left in the folder with non-ASCII letters"
cd "$work"
echo "names with non-ASCII letters: the script read, --out made, snapshots written, nothing astray"

# 4. Ctrl+C in the console it was started from (cmd.exe in a Wine console
# on a pseudo-terminal, which turns the ^C typed there into CTRL_C_EVENT for
# every program attached to it): the run ends by its quit path, with
# final.png and final.txt written and its data files removed. The terminal
# stays until then (its end would hang up on the run): the terminal's shell
# outlives the ^C, which reaches it too. script runs its command with
# $SHELL, here always sh, whose default is to die of it.
mkdir -p interrupt && cd interrupt
export SHELL=/bin/sh
script -qec true /dev/null >/dev/null 2>&1 </dev/null ||
  fail "no pseudo-terminal for the console: $(script -qec true /dev/null 2>&1 </dev/null)"
# Days of machine time: minutes of the host's, far more than the test waits.
printf 'wait 500\nkey n\nwait 300000000\n' >tour.script
exe=$(winepath -w "$vok_exe" 2>/dev/null)
await_end='for i in $(seq 100); do [ -e final.txt ] && break; sleep 0.1; done; sleep 0.5'
(
  for _ in $(seq 150); do [ -e vokissue.txt ] && break; sleep 0.1; done
  sleep 1
  printf '\003'
  eval "$await_end"
) | script -qfec "trap : INT; wine cmd /c \"$exe\" --headless --script tour.script --out . \
                    --max-seconds 400000; $await_end" /dev/null >console.txt 2>&1 || true
[ -e final.png ] && [ -e final.txt ] ||
  fail "Ctrl+C did not end the run by its quit path (the console showed: $(tr -d '\r' <console.txt | cat -v))"
data_files_gone . || fail "Ctrl+C left data files behind"
cd "$work"
echo "Ctrl+C in the console: the quit path, data files removed"

# 5. The window under Xvfb, started from a folder it may not write into
# (a read-only file system where this user may mount one, else a folder
# without write permission, which holds for a reader who is not root).
mkdir -p headless window "Bilder für"
# Through two menus to the first page of a review, whose screen holds still;
# the credits and the prompt after leaving; the error report when a data
# file went missing.
(cd headless && printf 'wait 1500\nkey n\nwait 9000\nkey 1\nwait 1000\nkey 1\nwait 1000\nkey 1\nwait 2000\nshot page1\n' \
  >tour.script && "$vok" --headless --script tour.script --out . >/dev/null)
for end in credits report; do
  mkdir headless/$end
  steps='wait 1500\nkey n\nwait 9000\nkey esc\nwait 8000\n'
  [ $end = credits ] || steps='wait 1500\nkey n\nwait 9000\ndelete vokissue.txt\nkey 1\nwait 1000\nkey 1\nwait 1000\nkey 1\nwait 3000\n'
  printf "$steps" >headless/$end.script
  (cd headless/$end && "$vok" --headless --script ../$end.script --out . >/dev/null 2>&1) || true
done
mounted=false
if mount -t tmpfs -o ro,size=64k tmpfs window 2>/dev/null; then
  mounted=true
  trap 'cd /; wineserver --kill 2>/dev/null || true; sleep 0.5; umount "$work/window" 2>/dev/null || umount -l "$work/window" 2>/dev/null || true; [ -z "$server" ] || kill $server 2>/dev/null || true; rm -rf "$work"' EXIT
else
  chmod 555 window
fi
cd window
start_window --save-dir "'$(winepath -w "$work/Bilder für")'"
await_window
# The window class takes the resource's icon, which Wine hands to X11 at its
# small sizes.
icons=$(xprop -id "$(window)" _NET_WM_ICON 2>&1 | grep -o 'Icon ([0-9]* x [0-9]*)' | sort | xargs)
[ "$icons" = "Icon (16 x 16) Icon (32 x 32)" ] || fail "the window's icons under Wine: '$icons'"
[ "$(run_folders | wc -l)" = 1 ] || fail "not one run folder in %TEMP%: $(run_folders)"
[ -e "$(run_folders)/vok.snd" ] || fail "the window's data files are not in its run folder"
key n; sleep 9
key 1; sleep 1; key 1; sleep 1; key 1
shows ../headless/page1.png 150 || fail "the keys did not reach the review page under Wine"
key F12 F12 F12
# Each file is written whole under a name of its own; wait for the three.
for _ in $(seq 100); do
  shots=("$work/Bilder für"/vok-*.png)
  [ ${#shots[@]} -eq 3 ] && [ -e "${shots[0]}" ] && break
  sleep 0.1
done
shots=("$work/Bilder für"/vok-*.png)
[ ${#shots[@]} -eq 3 ] ||
  fail "three F12 presses under Wine gave ${#shots[@]} files: ${shots[*]} (title '$(xdotool getwindowname "$(window)")', $(cat "$work/err.txt"))"
for shot in "${shots[@]}"; do
  "$compare" "$shot" ../headless/page1.png || fail "F12 under Wine differs from the headless snapshot"
done
key F11; sleep 2; key F11
# The recording is named in the title once it is written.
for _ in $(seq 100); do
  [[ $(xdotool getwindowname "$(window)" 2>/dev/null) == "VOK — saved "*.wav ]] && break
  sleep 0.1
done
recordings=("$work/Bilder für"/vok-*.wav)
[ -e "${recordings[0]}" ] || fail "F11 under Wine wrote no recording"
seconds=$(sox "${recordings[0]}" -n stat 2>&1 | awk '/^Length/ {print $3}')
awk -v s="$seconds" 'BEGIN { exit !(s > 1 && s < 4) }' || fail "the F11 recording lasts $seconds s"
rms=$(sox "${recordings[0]}" -n stat 2>&1 | awk '/^RMS +amplitude/ {print $3}')
awk -v r="$rms" 'BEGIN { exit !(r > 0.01) }' || fail "the F11 recording is silent (RMS $rms)"
[ -z "$(ls -A .)" ] || fail "the window wrote into the folder it started from: $(ls -A .)"
"$x_window" close || fail "cannot close the window"
ends_cleanly $pid "closing the window"
# The disk driver never runs dry (it waits for each callback), though under
# Wine it plays a little slower than the wall clock.
! grep -q stuttered "$work/err.txt" || fail "a device that never ran dry: $(grep stuttered "$work/err.txt")"
echo "the window (from a $($mounted && echo read-only file system || echo folder without write permission)): data files in %TEMP%, a review page by keys, three F12 presses three files equal to the headless snapshot, F11 recorded ${seconds} s of music (RMS $rms), closed with exit 0"

# Leaving through the menus, and the error report: the last screen stays
# until a key. A save folder that cannot be made: a note in the title.
touch "$work/a file"
start_window --save-dir "'$(winepath -w "$work/a file")\\VOK'"
await_window
key n; sleep 9
key F12
for _ in $(seq 50); do
  [[ $(xdotool getwindowname "$(window)") == "VOK — cannot save the screenshot: cannot make the folder "* ]] && break
  sleep 0.1
done
[[ $(xdotool getwindowname "$(window)") == "VOK — cannot save the screenshot: cannot make the folder "* ]] ||
  fail "a save folder that cannot be made: the title says '$(xdotool getwindowname "$(window)")'"
grep -q '^vok: cannot save the screenshot: ' "$work/err.txt" || fail "a refused save says nothing on stderr"
key Escape
holds_until_key ../headless/credits/final.png 0 "leaving through the menus"
start_window
await_window
key n; sleep 9
rm "$(run_folders)/vokissue.txt"
key 1; sleep 1; key 1; sleep 1; key 1; sleep 1
holds_until_key ../headless/report/final.png 2 "the error report"
cd "$work"
echo "the last screen: the credits and the prompt, and the error report, held until a key; a refused save named in the title"

# 6. Logging off (Wine's end of the session: WM_QUERYENDSESSION and
# WM_ENDSESSION to every window, the console's CTRL_LOGOFF_EVENT) while the
# window waits at the start-up prompt.
mkdir -p logoff && cd logoff
start_window
for _ in $(seq 100); do [ -e "$(run_folders | head -1)/vokissue.txt" ] && break; sleep 0.1; done
[ -e "$(run_folders | head -1)/vokissue.txt" ] || fail "the window's data files were never written"
wineboot --end-session >/dev/null 2>&1 || true
ends_cleanly $pid "the end of the session"
echo "logging off: exit 0, data files and run folder removed"
echo "wine test passed"
