#!/usr/bin/env bash
# xvfb_fullscreen_cover.sh GAME ASSETS WORKDIR
# Fullscreen on a 1366 x 768 virtual screen with no window manager: F11
# lays the 720 x 768 window over the whole screen, the picture is framed in
# the middle of it (the portrait content at its shape, 720 x 768 from x 323),
# a click on the play button where the screen shows it answers, and a second
# F11 puts the window back where it was, at its size. Skipped (status 77)
# where Xvfb or xdotool is not installed.
set -u
game="$1"; assets="$2"; work="$3"
. "$(dirname "$0")/xvfb_session.sh"
start_xvfb 1366x768

# The script comes line by line, so each dump shows the moment it is asked for.
mkfifo "$work/drive"
"$game" --window 720x768 --assets "$assets" --data-dir "$work/data" --seed 1 --script - \
  --log "$work/log.txt" < "$work/drive" 2> "$work/stderr.txt" &
player=$!
exec 3> "$work/drive"
# The title screen takes touches 2 s after it opens at 4 s on the game's clock.
echo "wait 7" >&3
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name "^Saffron Joyful Day$" 2> /dev/null | head -1)
  [ -n "$window" ] && break; sleep 0.1
done
[ -n "$window" ] || { echo "no window titled 'Saffron Joyful Day'"; exit 1; }
geometry() { xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
  /Width:/ {w=$2} /Height:/ {h=$2} END {printf "%s,%s %sx%s\n", x, y, w, h}'; }
before=$(geometry)
[ "$before" = "323,0 720x768" ] || echo "note: the window opened at $before"

# Without a window manager the keys go to the window under the pointer.
xdotool mousemove --window "$window" 20 20
xdotool key F11
sleep 1
[ "$(geometry)" = "0,0 1366x768" ] || { echo "fullscreen left the window at $(geometry), not over the screen"; exit 1; }
echo "dump" >&3
await " dump " || exit 1
dump=$(grep " dump " "$work/log.txt" | tail -1)
case "$dump" in
  *'"design": [768, 1024], "viewport": [323, 0, 720, 768], "shown": [0, 0.399994, 768, 819.2]'*) ;;
  *) echo "not framed in the screen: $(echo "$dump" | grep -o '"design[^]]*], "viewport[^]]*][^]]*]')"; exit 1;;
esac

# The play button where the screen shows it.
read -r px py < <(node_pixel MS_play-button.png) || { echo "no play button in the dump"; exit 1; }
# A click on the bar beside the picture, level with the button, does nothing.
xdotool mousemove --window "$window" 160 "$py" click 1
sleep 1
if grep -q "replace LoadingScreen" "$work/log.txt"; then echo "a click on the bar reached the game"; exit 1; fi
xdotool mousemove --window "$window" "$px" "$py" click 1
await "replace LoadingScreen" || { echo "the click on the play button at $px,$py did nothing"; exit 1; }

xdotool key F11
sleep 1
[ "$(geometry)" = "$before" ] || { echo "back from fullscreen the window is at $(geometry), not $before"; exit 1; }
echo "dump" >&3
for _ in $(seq 50); do [ "$(grep -c " dump " "$work/log.txt")" -ge 2 ] && break; sleep 0.1; done
case "$(grep " dump " "$work/log.txt" | tail -1)" in
  *'"viewport": [0, 0, 720, 768]'*) ;;
  *) echo "back from fullscreen the viewport is not the window's"; exit 1;;
esac
exec 3>&-
if [ -s "$work/stderr.txt" ]; then echo "the game wrote to standard error:"; cat "$work/stderr.txt"; exit 1; fi
echo "window $window: fullscreen covered the screen, the play button at $px,$py answered, the window came back"
