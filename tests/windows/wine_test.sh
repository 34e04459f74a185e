#!/usr/bin/env bash
# vok.exe under Wine against the Linux build, as a Windows reader meets it:
# the same archive from --export, the same messages and exit codes for bad
# input and the same --version and --help, the version information of
# vok.exe's resources, a folder with non-ASCII letters in its name, Ctrl+C
# in a console, and the window under Xvfb: keys reach a review page, F12's
# screenshot equals the headless snapshot of the same screen, F11 records
# what is heard into the current folder, and closing the window, or logging
# off, removes the data files and exits 0.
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
# The window program in this folder, playing into SDL's disk driver in real
# time (a device with a clock); its process is $pid.
start_window() {
  (export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=device.raw; eval "exec $wine" >out.txt 2>err.txt) &
  pid=$!
}
ends_cleanly() {
  for _ in $(seq 100); do kill -0 $1 2>/dev/null || break; sleep 0.1; done
  kill -0 $1 2>/dev/null && { kill -KILL $1; fail "$2 did not end vok.exe"; }
  local code
  set +e; wait $1; code=$?; set -e
  [ $code -eq 0 ] || fail "$2: exit code $code ($(cat err.txt))"
  data_files_gone . || fail "$2 left data files behind"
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
       "--version" "--help")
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

# 3. A folder whose name has letters beyond ASCII, as the current folder
# and as --out.
mkdir -p "Zeitschrift für Leser/Ausgabe é"
cd "Zeitschrift für Leser"
printf 'wait 500\nkey n\nwait 3000\nshot menü\n' >tour.script
eval "$wine --headless --script tour.script --out 'Ausgabe é'" >out.txt 2>err.txt ||
  fail "a run in a folder named with non-ASCII letters: $(cat err.txt)"
[ -s "Ausgabe é/menü.png" ] && [ -s "Ausgabe é/final.png" ] ||
  fail "no snapshots in the folder with non-ASCII letters"
data_files_gone . || fail "data files left in the folder with non-ASCII letters"
cd "$work"
echo "a folder with non-ASCII letters: snapshots written, data files removed"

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

# 5. The window under Xvfb.
mkdir -p headless window
# Through two menus to the first page of a review, whose screen holds still.
(cd headless && printf 'wait 1500\nkey n\nwait 9000\nkey 1\nwait 1000\nkey 1\nwait 1000\nkey 1\nwait 2000\nshot page1\n' \
  >tour.script && "$vok" --headless --script tour.script --out . >/dev/null)
cd window
key() { xdotool search --name '^VOK$' windowfocus --sync key --delay 50 "$@" >/dev/null 2>&1; }
start_window
# Wine starts more slowly than Linux: the prompt is there once the window is.
for _ in $(seq 300); do xdotool search --name '^VOK$' >/dev/null 2>&1 && break; sleep 0.1; done
xdotool search --name '^VOK$' >/dev/null 2>&1 || fail "vok.exe opened no window ($(cat err.txt))"
sleep 1.5
key n; sleep 9
key 1; sleep 1; key 1; sleep 1; key 1; sleep 2
key F12; sleep 1.5
shots=(vok-*.png)
[ -e "${shots[0]}" ] || fail "F12 under Wine wrote no screenshot"
"$compare" "${shots[0]}" ../headless/page1.png || fail "F12 under Wine differs from the headless snapshot"
key F11; sleep 2; key F11; sleep 1
recordings=(vok-*.wav)
[ -e "${recordings[0]}" ] || fail "F11 under Wine wrote no recording"
seconds=$(sox "${recordings[0]}" -n stat 2>&1 | awk '/^Length/ {print $3}')
awk -v s="$seconds" 'BEGIN { exit !(s > 1 && s < 4) }' || fail "the F11 recording lasts $seconds s"
rms=$(sox "${recordings[0]}" -n stat 2>&1 | awk '/^RMS +amplitude/ {print $3}')
awk -v r="$rms" 'BEGIN { exit !(r > 0.01) }' || fail "the F11 recording is silent (RMS $rms)"
[ -e vok.snd ] || fail "the window's data files were never written"
"$x_window" close || fail "cannot close the window"
ends_cleanly $pid "closing the window"
echo "the window: a review page by keys, F12 equals the headless snapshot, F11 recorded ${seconds} s of music (RMS $rms), closed with exit 0"
cd "$work"

# 6. Logging off (Wine's end of the session: WM_QUERYENDSESSION and
# WM_ENDSESSION to every window, the console's CTRL_LOGOFF_EVENT) while the
# window waits at the start-up prompt.
mkdir -p logoff && cd logoff
start_window
for _ in $(seq 100); do [ -e vokissue.txt ] && break; sleep 0.1; done
[ -e vokissue.txt ] || fail "the window's data files were never written"
wineboot --end-session >/dev/null 2>&1 || true
ends_cleanly $pid "the end of the session"
echo "logging off: exit 0, data files removed"
echo "wine test passed"
