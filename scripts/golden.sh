#!/usr/bin/env bash
# Compares every screen of the store gallery, both orientations and the
# portrait game in a tall phone's and a wide screen's shape, with the
# reviewed golden pictures in tests/golden/; with --language CODE (hi, bn,
# mr, te, ta) the gallery in that language (upright, without the hint pass)
# with tests/golden/CODE/.
#
#   scripts/golden.sh [--language CODE] [BUILD_DIR]            compare; exit 1
#                                                              when any differs
#   scripts/golden.sh --update [--language CODE] [BUILD_DIR]   after a person
#                                            has looked at the comparison page:
#                                            the new pictures become the goldens
#
# BUILD_DIR defaults to build/test (the build of scripts/test.sh). The
# gallery and its comparison page go to BUILD_DIR/golden-check/index.html
# (BUILD_DIR/golden-check-CODE/ for a language).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
update=0
if [ "${1:-}" = "--update" ]; then
  update=1
  shift
fi
language=en
if [ "${1:-}" = "--language" ]; then
  language="$2"
  shift 2
fi
build="${1:-$root/build/test}"
golden="$root/tests/golden"
out="$build/golden-check"
if [ "$language" != en ]; then
  golden="$golden/$language"
  out="$out-$language"
fi
if [ ! -x "$build/joyfulday" ]; then
  echo "golden.sh: no joyfulday in $build (build it first: scripts/build.sh $build)" >&2
  exit 2
fi
rm -rf "$out"
status=0
"$build/joyfulday" --assets "$build/assets" --language "$language" --screenshots "$out" --compare "$golden" || status=$?
if [ "$update" -eq 0 ]; then
  exit "$status"
fi
if [ "$status" -ne 0 ] && [ "$status" -ne 1 ]; then
  echo "golden.sh: the gallery did not finish (status $status); goldens left as they were" >&2
  exit "$status"
fi
# The reduced pictures are exactly what the comparison reads; screens that
# are no longer shown lose their golden. One folder a shape the gallery
# plays (both orientations, a tall phone, a wide screen).
for reduced in "$out/reduced/"*/; do
  shape="$(basename "$reduced")"
  rm -rf "${golden:?}/$shape"
  mkdir -p "$golden/$shape"
  cp "$reduced"*.png "$golden/$shape/"
done
echo "golden.sh: tests/golden updated from $out (review it with git diff --stat tests/golden)"
