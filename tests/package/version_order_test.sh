#!/usr/bin/env bash
# The snapshot versions (cmake/version_string.cmake) of the last 50 commits
# of the checkout's first-parent line, newest first: dpkg orders every two
# of them as the commits are ordered, so that a later build installed over
# an earlier one is never a downgrade (commits of one day, and of one
# second, among them). The build's own version is the one of HEAD. Says
# "skipped" (CTest's code 77) outside a git checkout or without dpkg.
#   version_order_test.sh SOURCE_DIR VOK
set -euo pipefail
source=$1 vok=$2
skip() { echo "skipped: $*"; exit 77; }
command -v dpkg >/dev/null || skip "dpkg is not installed"
git -C "$source" rev-parse --git-dir >/dev/null 2>&1 || skip "not a git checkout"
release=$(sed -n 's/^project(vok VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
commits=($(git -C "$source" rev-list --first-parent --max-count=50 HEAD))
versions=()
for commit in "${commits[@]}"; do
  versions+=("$(cmake -DVOK_RELEASE="$release" -DVOK_REF="$commit" -P "$source/cmake/version_string.cmake" 2>&1)")
done
fail() { echo "FAIL: $*"; exit 1; }
# The build's version is HEAD's when the build was configured at HEAD.
built=$("$vok" --version | head -1)
[ "$(git -C "$source" rev-parse --short=12 HEAD)" != "${built##*.}" ] || [ "$built" = "vok ${versions[0]}" ] ||
  fail "vok says '$built', the rule '${versions[0]}'"
same_day=0
for ((i = 0; i < ${#versions[@]}; i++)); do
  [[ ${versions[$i]} =~ ^$release\+git[0-9]{8}\.[0-9]{6}\.[0-9]+\.[0-9a-f]{12}$ ]] ||
    fail "the version of ${commits[$i]} is '${versions[$i]}'"
  for ((j = i + 1; j < ${#versions[@]}; j++)); do
    dpkg --compare-versions "${versions[$i]}" gt "${versions[$j]}" ||
      fail "${versions[$i]} (${commits[$i]}) does not sort after ${versions[$j]} (${commits[$j]})"
  done
  ((i == 0)) || [ "${versions[$i]:0:${#release}+12}" != "${versions[$i-1]:0:${#release}+12}" ] ||
    ((++same_day))
done
echo "ok: ${#versions[@]} commits in order, $same_day adjacent pairs of one day"
