#!/usr/bin/env bash
# The download and installed sizes of what scripts/run, scripts/test and
# scripts/dist install, as on a fresh Debian 12 machine: apt resolves each
# set (scripts/setup.sh --list) against a made-up dpkg status that holds
# only the packages of a minimal Debian 12 (every Essential and every
# Priority: required package, and apt), with --no-install-recommends as the
# scripts install; the sizes are the Size and Installed-Size fields of the
# packages it would install, from this machine's package lists. Nothing is
# installed or downloaded.
#   bench/setup_sizes.sh
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
apt-cache dumpavail >"$work/available"
# The minimal system: every Essential and Priority: required package and
# apt, with what they depend on (apt resolves them on an empty system), as
# dpkg would list it installed.
base_names() {  # base_names FILE NAME...: the Essential and required packages, and NAME...
  python3 - "$@" <<'PY'
import sys
want = sys.argv[2:]
for s in open(sys.argv[1], encoding='utf-8', errors='replace').read().split('\n\n'):
    f = dict(l.split(': ', 1) for l in s.splitlines() if ': ' in l and not l.startswith(' '))
    if f.get('Essential') == 'yes' or f.get('Priority') == 'required' or f.get('Package') in want:
        print(f['Package'])
PY
}
: >"$work/empty"
resolve() {  # resolve STATUS PACKAGE...: "NAME VERSION" of what apt would install
  local status=$1
  shift
  apt-get -s -o Dir::State::status="$status" -o Debug::NoLocking=1 install \
    --no-install-recommends "$@" 2>"$work/apt.err" |
    awk '/^Inst /{gsub(/[()]/, "", $3); print $2, $3}'
  [ ! -s "$work/apt.err" ] || grep -v '^W: ' "$work/apt.err" >&2 || true
}
# shellcheck disable=SC2046
resolve "$work/empty" $(base_names "$work/available" apt | sort -u) >"$work/base.list"
python3 - "$work/available" "$work/base.list" "$work/status" <<'PY'
import sys
base = set(tuple(l.split()) for l in open(sys.argv[2]))
with open(sys.argv[3], 'w') as out:
    for s in open(sys.argv[1], encoding='utf-8', errors='replace').read().split('\n\n'):
        f = dict(l.split(': ', 1) for l in s.splitlines() if ': ' in l and not l.startswith(' '))
        if (f.get('Package'), f.get('Version')) in base:
            lines = [l for l in s.splitlines() if not l.startswith('Status:')]
            lines.insert(1, 'Status: install ok installed')
            out.write('\n'.join(lines) + '\n\n')
PY
echo "a minimal Debian 12: $(wc -l <"$work/base.list") packages"
measure() {
  local name=$1
  shift
  # shellcheck disable=SC2046
  resolve "$work/status" $(scripts/setup.sh --list "$@") >"$work/$name.list"
  python3 - "$work/available" "$work/$name.list" "$name" <<'PY'
import sys
sizes = {}
for s in open(sys.argv[1], encoding='utf-8', errors='replace').read().split('\n\n'):
    f = dict(l.split(': ', 1) for l in s.splitlines() if ': ' in l and not l.startswith(' '))
    if 'Package' in f:
        sizes[(f['Package'], f.get('Version'))] = (int(f.get('Size', 0)), int(f.get('Installed-Size', 0)))
n = down = inst = 0
for line in open(sys.argv[2]):
    pkg, ver = line.split()
    d, i = sizes.get((pkg, ver), (0, 0))
    n += 1; down += d; inst += i
print(f"{sys.argv[3]:<8} {n:4d} packages  {down / 1e6:7.1f} MB to download  {inst / 1e3:7.1f} MB installed")
PY
}
measure run default
measure test --tests default web windows asan
measure dist --package default web windows
