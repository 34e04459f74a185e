#!/usr/bin/env bash
# Runs a test program with VOK_TWIN set to the Windows program under Wine:
# every tour it runs goes through vok.exe too, and must give the same files.
#   under_wine.sh VOK.EXE TEST-PROGRAM [ARGS...]
set -euo pipefail
. "$(dirname "$0")/wine_env.sh" "$1"
shift
export VOK_TWIN=$wine
exec "$@"
