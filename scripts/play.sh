#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it: in a window when
# there is a display, otherwise the built-in demo runs headless and writes
# a picture of every completed scene to build/play/screenshots. The
# activities are laid out for a tall screen, so the window is portrait
# unless other options are given (e.g. ./scripts/play.sh --window 1024x768).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
mkdir -p "$root/build"
"$root/scripts/build.sh" "$root/build/play" -DJOYFUL_TESTS=OFF -DJOYFUL_BENCH=OFF -DJOYFUL_JNI=OFF
game="$root/build/play/joyfulday"
if [ $# -eq 0 ]; then
  set -- --window 600x800
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
fi
shots="$root/build/play/screenshots"
mkdir -p "$shots"
echo "No display: playing the demo headless, screenshots in $shots"
exec "$game" --headless --demo --demo-shots "$shots" --data-dir "$root/build/play/data" \
  --log "$root/build/play/demo.log" "$@"
