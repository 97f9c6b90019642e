#!/usr/bin/env bash
# xvfb_hostile_outputs.sh GAME ASSETS WORKDIR wm|bare
# The game in a real X window (with a window manager or with none) started
# as a launcher may start it: with standard input, output and error closed,
# it opens its window and plays, its standard descriptors are /dev/null (no
# file of the game and not the window system's connection takes them), and
# SIGTERM ends it. With its log piped to a reader that goes away, it is not
# killed by SIGPIPE: it says so once and plays on, and a share afterwards is
# saved. Skipped (status 77) where Xvfb, xdotool or (wm) the window manager
# is missing.
set -u
game="$1"; assets="$2"; work="$3"; mode="$4"
. "$(dirname "$0")/xvfb_session.sh"
start_xvfb 1600x1200
[ "$mode" = wm ] && start_window_manager
printf 'wait 7\ndump\n' > "$work/script.txt"
# The pictures folder: the home's, in a home of the test's own.
mkdir -p "$work/home" "$work/config"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"

# All three closed. Without a sound device the game says so on standard
# error, which must not reach the window system's connection.
SDL_AUDIODRIVER=no-such-driver "$game" --window 768x1024 --assets "$assets" --data-dir "$work/data" --seed 1 \
  --script "$work/script.txt" --log "$work/log.txt" <&- >&- 2>&- &
player=$!
await " dump " || { echo "($mode) started with its outputs closed, the game did not play"; exit 1; }
xdotool search --onlyvisible --name "^Saffron Joyful Day$" > /dev/null || { echo "($mode) no window shown"; exit 1; }
for fd in 0 1 2; do
  target=$(readlink "/proc/$player/fd/$fd")
  [ "$target" = /dev/null ] || { echo "($mode) standard descriptor $fd is $target, not /dev/null"; exit 1; }
done
kill -TERM "$player"
for _ in $(seq 100); do kill -0 "$player" 2> /dev/null || break; sleep 0.1; done
kill -0 "$player" 2> /dev/null && { echo "($mode) SIGTERM did not end the game within 10 s"; exit 1; }
wait "$player" 2> /dev/null
player=""

# The log piped to a reader that keeps lines up to the dump and goes.
rm -f "$work/log.txt"; mkfifo "$work/pipe"
(while IFS= read -r line; do
   printf '%s\n' "$line" >> "$work/log.txt"
   case "$line" in *" dump "*) break;; esac
 done) < "$work/pipe" &
reader=$!
# After the dump the script shares, past the grown-ups' gate (the log that
# would tell a tester the gate's number has no reader any more).
printf 'wait 7\ndump\nwait 1\ntapnode share.png\nwait 1\ngate pass\n' > "$work/share-script.txt"
"$game" --window 768x1024 --assets "$assets" --data-dir "$work/data" --seed 1 --script "$work/share-script.txt" \
  --log - > "$work/pipe" 2> "$work/stderr.txt" &
player=$!
await " dump " || exit 1
wait "$reader"
pictures="$work/home/Pictures/Saffron Joyful Day"
for _ in $(seq 100); do ls "$pictures"/*.png > /dev/null 2>&1 && break; sleep 0.1; done
kill -0 "$player" 2> /dev/null || { wait "$player"; echo "($mode) the game ended (status $?) when its log's reader went"; exit 1; }
ls "$pictures"/*.png > /dev/null 2>&1 || { echo "($mode) the share after the log's reader went was not saved"; exit 1; }
[ "$(grep -c "Broken pipe" "$work/stderr.txt")" = 1 ] || { echo "($mode) the broken pipe was not said once:"; cat "$work/stderr.txt"; exit 1; }
echo "($mode) closed outputs: played, /dev/null, ended by SIGTERM; the log's reader gone: said once, played on, share saved"
