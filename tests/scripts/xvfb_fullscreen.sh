#!/usr/bin/env bash
# xvfb_fullscreen.sh GAME ASSETS WORKDIR
# Fullscreen toggled fifty times quickly (F11 every 60 ms, as a player
# holding it down would) in a real X window on a virtual screen with no
# window manager, which leaves the window at its size: the play button,
# clicked where the window shows it, still answers. Skipped (status 77)
# where Xvfb or xdotool is not installed.
set -u
game="$1"; assets="$2"; work="$3"
. "$(dirname "$0")/xvfb_session.sh"
start_xvfb 1600x1200

open_title

# Without a window manager the keys go to the window under the pointer.
xdotool mousemove --window "$window" 20 20
xdotool key --delay 60 $(for _ in $(seq 50); do printf 'F11 '; done)
sleep 1
grep -q "replace LoadingScreen" "$work/log.txt" && { echo "the toggles started the game"; exit 1; }

# The window's size now, as the window system has it.
eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT)=')"
[ "$WIDTH x $HEIGHT" = "768 x 1024" ] || echo "note: the window is ${WIDTH}x$HEIGHT after the toggles"
read -r px py < <(place_of "$window" MS_play-button.png) && [ -n "$px" ] || exit 1

xdotool mousemove --window "$window" "$px" "$py" click 1
await "replace LoadingScreen" || { echo "after the toggles the click on the play button at $px,$py did nothing"; exit 1; }
if [ -s "$work/stderr.txt" ]; then echo "the game wrote to standard error:"; cat "$work/stderr.txt"; exit 1; fi
echo "window $window (${WIDTH}x$HEIGHT): after 50 fullscreen toggles the play button at $px,$py answered"
