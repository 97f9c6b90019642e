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
  exec "$game" "$@"
fi
shots="$root/build/play/screenshots"
mkdir -p "$shots"
echo "No display: playing the demo headless, screenshots in $shots"
exec "$game" --headless --demo --demo-shots "$shots" --data-dir "$root/build/play/data" \
  --log "$root/build/play/demo.log" "$@"
