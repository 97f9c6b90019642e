#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it: in a window when
# there is a display, otherwise the built-in demo runs headless and writes
# a picture of every completed scene to build/play/screenshots. The window
# opens as large as the screen allows and shows the portrait design whole,
# whatever its shape; options go to the game (./scripts/play.sh --help).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
mkdir -p "$root/build"
"$root/scripts/build.sh" "$root/build/play" -DJOYFUL_TESTS=OFF -DJOYFUL_BENCH=OFF -DJOYFUL_JNI=OFF
game="$root/build/play/joyfulday"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # A display that is named but cannot be reached: the game says so (exit
  # status 2) and the demo plays headless instead.
  errors="$root/build/play/window-errors.txt"
  status=0
  "$game" "$@" 2> >(tee "$errors" >&2) || status=$?
  wait
  if [ "$status" -ne 2 ] || ! grep -q "no display" "$errors"; then exit "$status"; fi
fi
shots="$root/build/play/screenshots"
mkdir -p "$shots"
echo "No display: playing the demo headless, screenshots in $shots"
# The pictures show the game as the window does: the portrait design, whole
# (options given to play.sh come later and win).
exec "$game" --headless --demo --window 768x1024 --demo-shots "$shots" --data-dir "$root/build/play/data" \
  --log "$root/build/play/demo.log" "$@"
