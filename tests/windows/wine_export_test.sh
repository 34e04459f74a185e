#!/usr/bin/env bash
# vok.exe's export under Wine into targets with non-ASCII names that do not
# exist yet: a folder and a ZIP land under exactly those names, the same
# files as the Linux build's, with nothing else left beside them; a ZIP that
# another program makes while the archive is written is not replaced; two
# exports into one folder at once: one writes it, the other is refused.
#   wine_export_test.sh VOK.EXE VOK
set -euo pipefail
. "$(dirname "$0")/wine_env.sh" "$1"
vok=$2
work=$(mktemp -d)
trap 'wineserver --kill 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# The names in the folder, one a line, sorted.
names() { ls -A "$1" | LC_ALL=C sort; }
cd "$work"
"$vok" --export linux >/dev/null
# The work folders of this test's exports, in Wine's %TEMP%, once they end.
touch started
left_in_temp() {
  find "$WINEPREFIX/drive_c/users" -maxdepth 6 -name 'vok-export-*' -newer "$work/started" 2>/dev/null
}
mkdir out
cd out

# 1. A folder and a ZIP named in UTF-8.
eval "$wine --export 'Ausgabe für'" >/dev/null 2>err.txt || fail "the folder export failed: $(cat err.txt)"
diff -r ../linux "Ausgabe für" >/dev/null || fail "'Ausgabe für' differs: $(diff -rq ../linux "Ausgabe für" | head -3)"
eval "$wine --export 'Ausgabe für.zip'" >/dev/null 2>>err.txt || fail "the ZIP export failed: $(cat err.txt)"
unzip -tq "Ausgabe für.zip" >/dev/null || fail "unzip does not accept 'Ausgabe für.zip'"
unzip -Z1 "Ausgabe für.zip" | grep -qx 'vok-issue-6/index.html' ||
  fail "'Ausgabe für.zip' is not below vok-issue-6/ (not ASCII, the default)"
rm err.txt
[ "$(names .)" = "$(printf 'Ausgabe für\nAusgabe für.zip')" ] || fail "beside them: $(names . | cat -v)"
[ -z "$(left_in_temp)" ] || fail "left in TEMP: $(left_in_temp)"
echo "non-ASCII targets: 'Ausgabe für' and 'Ausgabe für.zip', nothing else left"

# 2. A ZIP made by another program while the archive is written: the
# export's claim is its lock file; once it is there, the ZIP is made.
(set +e; eval "$wine --export 'Rennen für.zip'" >/dev/null 2>race.txt; echo $? >race.code) &
for _ in $(seq 300); do [ -e ".Rennen für.zip.lock" ] || [ -e race.code ] && break; sleep 0.05; done
echo mine >"Rennen für.zip"
wait
[ "$(cat race.code)" = 2 ] || fail "the export replaced a ZIP made meanwhile: exit $(cat race.code) ($(cat race.txt))"
[ "$(cat "Rennen für.zip")" = mine ] || fail "the ZIP made meanwhile was changed"
grep -q "was made by another program while the archive was written" race.txt ||
  fail "the message: $(cat race.txt)"
echo "a ZIP made meanwhile: kept, exit 2, $(tr -d '\r' <race.txt)"
rm race.txt race.code "Rennen für.zip"

# 3. Two exports into one new folder at once.
for n in 1 2; do (set +e; eval "$wine --export zwei" >/dev/null 2>said-$n; echo $? >code-$n) & done
wait
codes=$(cat code-1 code-2 | sort | tr '\n' ' ')
[ "$codes" = "0 2 " ] || fail "two exports into one folder: exit codes $codes ($(cat said-1 said-2))"
diff -r ../linux zwei >/dev/null || fail "the folder of two exports is not the archive"
rm said-* code-*
[ "$(names .)" = "$(printf 'Ausgabe für\nAusgabe für.zip\nzwei')" ] || fail "left: $(names . | cat -v)"
[ -z "$(left_in_temp)" ] || fail "left in TEMP: $(left_in_temp)"
echo "two exports into one folder: one written, one refused"
