# Sourced by the Wine tests: the Windows program and Wine, or an exit that
# says why they cannot run ("skipped", CTest's code 77; under CI a failure).
#   . wine_env.sh VOK.EXE
# Sets vok_exe and wine (the command that runs it); the Wine prefix lives in
# a cache outside the checkout, made once per machine (wineboot, ~10 s).
vok_exe=$1
skip() {
  if [ "${CI:-}" = true ]; then echo "FAIL: $* (in CI the Windows tests must run)"; exit 1; fi
  echo "skipped: $*"
  exit 77
}
command -v wine >/dev/null || skip "Wine is not installed (apt-get install wine wine64)"
[ -f "$vok_exe" ] || skip "$vok_exe is not built (scripts/windows builds it)"
export WINEPREFIX=${VOK_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/vok/wine}
# Wine names Unix files in the locale's character set: UTF-8, whatever the
# caller's locale (a bare environment's C locale would make "für" "fC<r").
export LC_ALL=C.UTF-8
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  if [ ! -f "$WINEPREFIX/.vok-ready" ]; then
    wineboot --init >/dev/null 2>&1 </dev/null || true
    wineserver --wait
    [ -f "$WINEPREFIX/system.reg" ] && touch "$WINEPREFIX/.vok-ready"
  fi
) 9>"$WINEPREFIX.lock"
[ -f "$WINEPREFIX/.vok-ready" ] || skip "Wine could not make its prefix $WINEPREFIX"
wine="wine '$vok_exe'"
