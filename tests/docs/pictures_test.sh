#!/bin/sh
# pictures_test.sh VOK CHECKOUT: the pictures in docs/images are what this
# build draws, byte for byte (scripts/pictures makes them again).
set -eu
vok=$1 top=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$top/scripts/pictures" "$vok" "$work"
status=0
for picture in menu.png review.png; do
  if ! cmp -s "$work/$picture" "$top/docs/images/$picture"; then
    echo "docs/images/$picture is not what this build draws: scripts/pictures makes it again" >&2
    status=1
  fi
done
exit $status
