# Sourced by the window tests after setting `game`, `assets` and `work`:
# skips (status 77) without Xvfb or xdotool, starts an Xvfb display of the
# size given to start_xvfb (WIDTHxHEIGHT) with no window manager, takes it
# down with the player on exit, and offers await LINE-PART.
command -v Xvfb > /dev/null && command -v xdotool > /dev/null || { echo "no Xvfb or xdotool: skipped"; exit 77; }
rm -rf "$work"; mkdir -p "$work/data"
server=""; player=""
finish() {
  [ -n "$player" ] && kill "$player" 2> /dev/null
  [ -n "$server" ] && kill "$server" 2> /dev/null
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
