# Sourced by the window tests after setting `game`, `assets` and `work`:
# skips (status 77) without Xvfb or xdotool, starts an Xvfb display of the
# size given to start_xvfb (WIDTHxHEIGHT) with no window manager (or with
# one, after start_window_manager), takes it down with the player (and the
# process in `other`, if any) on exit, and offers await LINE-PART and
# place_of WINDOW PICTURE, pass_gate, and open_title.
command -v Xvfb > /dev/null && command -v xdotool > /dev/null || { echo "no Xvfb or xdotool: skipped"; exit 77; }
rm -rf "$work"; mkdir -p "$work/data"
server=""; player=""; manager=""; other=""
finish() {
  for process in "$player" "$other" "$manager" "$server"; do
    [ -n "$process" ] && kill "$process" 2> /dev/null
  done
  wait 2> /dev/null
}
trap finish EXIT

start_xvfb() {
  # Xvfb picks a free display number and writes it to fd 3.
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3> "$work/display" > "$work/xvfb.log" 2>&1 &
  server=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=":$(cat "$work/display")"
  unset SDL_VIDEODRIVER WAYLAND_DISPLAY
  export SDL_AUDIODRIVER=dummy
}

# Waits up to 20 s for a log line holding $1.
await() {
  for _ in $(seq 200); do grep -qF -- "$1" "$work/log.txt" 2> /dev/null && return 0; sleep 0.1; done
  echo "no '$1' in the log"; tail -5 "$work/log.txt"; return 1
}

# A window manager (openbox: gives the focus to the window clicked) on the
# display, once it manages it; skips without one.
start_window_manager() {
  command -v openbox > /dev/null && command -v xprop > /dev/null || { echo "no openbox or xprop: skipped"; exit 77; }
  openbox > "$work/manager.log" 2>&1 &
  manager=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id" && return 0
    sleep 0.1
  done
  echo "the window manager did not start"; cat "$work/manager.log"; exit 1
}

# Where window $1 shows the middle of the picture $2 of the last dump in the
# log, in its pixels ("X Y"): the shown part of the design is the largest
# rectangle of its shape, centred in the window as the window system has it.
place_of() {
  local dump box shown WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
  dump=$(grep " dump " "$work/log.txt" | tail -1)
  box=$(echo "$dump" | grep -o "\"image\": \"$2\"[^}]*" | grep -o '"screen": \[[^]]*\]' | tr -d '"screen:[] ')
  [ -n "$box" ] || { echo "no $2 in the dump" >&2; return 1; }
  shown=$(echo "$dump" | grep -o '"shown": \[[^]]*\]' | tr -d '"shown:[] ')
  [ -n "$shown" ] || shown="0,0,768,1024"
  echo "$box,$shown" | awk -F, -v W="$WIDTH" -v H="$HEIGHT" '{
    sx = $5; sy = $6; sw = $7; sh = $8; w = W; h = H;
    if (W * sh > H * sw) w = H * sw / sh; else h = W * sh / sw;
    x0 = (W - w) / 2; y0 = (H - h) / 2; cx = $1 + $3 / 2; cy = $2 + $4 / 2;
    printf "%d %d\n", x0 + (cx - sx) * w / sw, y0 + (sy + sh - cy) * h / sh }'
}

# Answers the grown-ups' gate that the last tap asked for, as a grown-up
# does at a keyboard: the number's two digits (keys go to the window under
# the pointer when no window manager gives the focus).
pass_gate() {
  await "log gate asks for" || return 1
  local number
  number=$(grep -o "log gate asks for [0-9]*" "$work/log.txt" | tail -1 | awk '{print $NF}')
  xdotool type --delay 150 "$number"
  await "gate passed"
}

# The game in a 768 x 1024 window up to the dump of its title screen, its
# log in log.txt and its standard error in stderr.txt; sets `player` and
# `window`. The dump comes once the title screen takes touches (2 s after it
# opens at 4 s on the game's clock, which runs behind the wall clock when
# frames are slow to draw). Its data folder is `data_dir`, else data/.
open_title() {
  printf 'wait 7\ndump\n' > "$work/script.txt"
  "$game" --window 768x1024 --assets "$assets" --data-dir "${data_dir:-$work/data}" --seed 1 \
    --script "$work/script.txt" --log "$work/log.txt" 2> "$work/stderr.txt" &
  player=$!
  await " dump " || exit 1
  window=$(xdotool search --name "^Saffron Joyful Day$" | head -1)
  [ -n "$window" ] || { echo "no window titled 'Saffron Joyful Day'"; exit 1; }
}

# The window pixel (x y) where the last dump's screen shows the centre of
# the visible node showing picture $1: its box in design points through
# the dump's viewport and shown part of the design.
node_pixel() {
  local dump box viewport shown
  dump=$(grep " dump " "$work/log.txt" | tail -1)
  box=$(echo "$dump" | grep -o "\"image\": \"$1\"[^}]*" | grep -o '"screen": \[[^]]*\]' | tr -d '"screen:[] ')
  viewport=$(echo "$dump" | grep -o '"viewport": \[[^]]*\]' | tr -d '"viewport:[] ')
  shown=$(echo "$dump" | grep -o '"shown": \[[^]]*\]' | tr -d '"shown:[] ')
  [ -n "$box" ] && [ -n "$viewport" ] || return 1
  [ -n "$shown" ] || shown="0,0,$(echo "$dump" | grep -o '"design": \[[^]]*\]' | tr -d '"design:[] ')"
  echo "$box,$viewport,$shown" | awk -F, '{ cx = $1 + $3 / 2; cy = $2 + $4 / 2;
    printf "%d %d\n", $5 + (cx - $9) * $7 / $11, $6 + ($10 + $12 - cy) * $8 / $12 }'
}
