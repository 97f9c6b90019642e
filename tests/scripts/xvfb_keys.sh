#!/usr/bin/env bash
# xvfb_keys.sh GAME ASSETS WORKDIR
# The game in a real X window on a virtual screen, played with the keyboard
# alone through xdotool: the first Tab shows the focus ring on the play
# button, Enter plays, Enter on the level screen's picture opens the doli,
# and Tab and Space choose every category until the doli is complete; its
# next button, Tab and Enter, leads on. The mouse never presses. Skipped
# (status 77) where Xvfb or xdotool is not installed.
set -u
game="$1"; assets="$2"; work="$3"
. "$(dirname "$0")/xvfb_session.sh"
start_xvfb 1280x1100

"$game" --window 768x1024 --assets "$assets" --data-dir "$work/data" --seed 1 --log "$work/log.txt" \
  2> "$work/stderr.txt" &
player=$!
await "scene MainScreen" || exit 1
window=$(xdotool search --name "^Saffron Joyful Day$" | head -1)
[ -n "$window" ] || { echo "no window titled 'Saffron Joyful Day'"; exit 1; }
# Without a window manager the keys go to the window under the pointer.
xdotool mousemove --window "$window" 20 20

# Tab until the ring is on PICTURE of SCENE (a screen takes keys once its
# touches are registered, a little after it opens).
focus_to() {
  for _ in $(seq 60); do
    last=$(grep " focus " "$work/log.txt" 2> /dev/null | tail -1)
    case "$last" in *" focus $1 $2") return 0;; esac
    xdotool key Tab
    sleep 0.3
  done
  echo "the ring never came to $2 on $1 (last: ${last:-none})"; tail -5 "$work/log.txt"; return 1
}

focus_to MainScreen MS_play-button.png || exit 1
xdotool key Return
await "scene LevelScreen" || exit 1
focus_to LevelScreen Level1.png || exit 1
xdotool key Return
await "scene DoliDecoration" || exit 1
for tool in D_PanelTool1.png D_PanelTool2.png Panel_Next.png D_PanelTool3.png D_PanelTool4.png; do
  focus_to DoliDecoration "$tool" || exit 1
  xdotool key space
  sleep 0.8
done
await "store CompletedActivity1 true" || { echo "the doli was not completed by keys"; exit 1; }
focus_to DoliDecoration setting_next.png || exit 1
xdotool key Return
await "scene MandapDecoration" || exit 1
if [ -s "$work/stderr.txt" ]; then echo "the game wrote to standard error:"; cat "$work/stderr.txt"; exit 1; fi
echo "window $window: the doli played to its end by keys alone: $(grep -c ' focus ' "$work/log.txt") focus moves"
