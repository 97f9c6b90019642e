#!/usr/bin/env bash
# xvfb_focus_click.sh GAME ASSETS WORKDIR wm|bare
# The first click after the window gets the focus back is answered: the
# title screen in a 768 x 1024 window, another window takes the focus (the
# game goes to the background), then one click on the play button leads on,
# with a window manager (which gives the focus to the window clicked) and
# with none (where the focus stays with the other window). Skipped (status
# 77) where Xvfb, xdotool, xmessage or (wm) the window manager is missing.
set -u
game="$1"; assets="$2"; work="$3"; mode="$4"
. "$(dirname "$0")/xvfb_session.sh"
command -v xmessage > /dev/null || { echo "no xmessage: skipped"; exit 77; }
start_xvfb 1600x1200
[ "$mode" = wm ] && start_window_manager

open_title
read -r px py < <(place_of "$window" MS_play-button.png) && [ -n "$px" ] || exit 1

# Another window, away from the game's, takes the focus.
xmessage -geometry 300x80+1250+40 "another window" 2> "$work/other.log" &
other=$!
another=$(xdotool search --sync --classname xmessage | head -1)
[ -n "$another" ] || { echo "the other window did not open"; exit 1; }
xdotool windowfocus --sync "$another"
await "music-pause" || { echo "the game did not go to the background"; exit 1; }

xdotool mousemove --window "$window" "$px" "$py" click 1
await "replace LoadingScreen" || { echo "($mode) the first click on the play button after the focus left did nothing"; exit 1; }
if [ -s "$work/stderr.txt" ]; then echo "the game wrote to standard error:"; cat "$work/stderr.txt"; exit 1; fi
echo "($mode) window $window: the first click after the focus came back was answered"
