#!/usr/bin/env bash
# xvfb_window.sh GAME ASSETS WORKDIR
# The game in a real X window on a virtual screen, clicked as a player
# would with the mouse: the window opens with its title, shows the portrait
# game's content (without the banner's band) centred in a 1280 x 720 window,
# a click on the bar beside the picture does nothing and a click on the play
# button leads on. Skipped (status 77) where Xvfb or xdotool is not installed.
set -u
game="$1"; assets="$2"; work="$3"
. "$(dirname "$0")/xvfb_session.sh"
start_xvfb 1280x800

printf 'wait 6\ndump\n' > "$work/script.txt"
"$game" --window 1280x720 --assets "$assets" --data-dir "$work/data" --seed 1 --script "$work/script.txt" \
  --log "$work/log.txt" 2> "$work/stderr.txt" &
player=$!
await " dump " || exit 1

window=$(xdotool search --name "^Saffron Joyful Day$" | head -1)
[ -n "$window" ] || { echo "no window titled 'Saffron Joyful Day'"; exit 1; }
dump=$(grep " dump " "$work/log.txt" | tail -1)
# The portrait design's content (768 x 819.2 points from y 0.4) at its shape.
case "$dump" in
  *'"design": [768, 1024], "viewport": [302, 0, 675, 720], "shown": [0, 0.399994, 768, 819.2]'*) ;;
  *) echo "not the centred portrait content: $(echo "$dump" | grep -o '"design[^]]*], "viewport[^]]*][^]]*]')"; exit 1;;
esac
# The play button's on-screen box in design points, to window pixels
# through the shown part of the design.
box=$(echo "$dump" | grep -o '"image": "MS_play-button.png"[^}]*' | grep -o '"screen": \[[^]]*\]' | tr -d '"screen:[] ')
[ -n "$box" ] || { echo "no play button in the dump"; exit 1; }
read -r px py < <(echo "$box" | awk -F, '{ cx = $1 + $3 / 2; cy = $2 + $4 / 2;
  printf "%d %d\n", 302 + cx * 675 / 768, (819.6 - cy) * 720 / 819.2 }')
# The middle of the left bar, level with the button.
bx=151

xdotool mousemove --window "$window" "$bx" "$py" click 1
sleep 1.5
if grep -q "replace LoadingScreen" "$work/log.txt"; then echo "a click on the bar reached the game"; exit 1; fi
xdotool mousemove --window "$window" "$px" "$py" click 1
await "replace LoadingScreen" || { echo "the click on the play button at $px,$py did nothing"; exit 1; }
if [ -s "$work/stderr.txt" ]; then echo "the game wrote to standard error:"; cat "$work/stderr.txt"; exit 1; fi
echo "window $window: bar click ignored, play button at $px,$py answered"
