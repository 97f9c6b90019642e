#!/usr/bin/env bash
# hostile_outputs.sh GAME ASSETS WORKDIR
# The program started headless as a launcher or a service manager may start
# it: with its standard outputs closed, and with its log piped to a reader
# that goes away. Nothing of the game is ever written through a closed
# descriptor into one of its files, a log that cannot be written is said on
# standard error once and the run exits 1 (never killed by SIGPIPE).
set -u
game="$1"; assets="$2"; work="$3"
rm -rf "$work"; mkdir -p "$work"
failed=0
fail() { echo "FAIL: $*"; failed=1; }
# Script line 2 fails (the shot's folder does not exist), which the driver
# says on standard error.
printf 'wait 3\nshot %s/no/such/folder/shot.png\nwait 3\ndump\n' "$work" > "$work/script.txt"
run() {  # run NAME ARGS... (redirections by the caller)
  local name="$1"; shift
  rm -rf "$work/$name"; mkdir -p "$work/$name"
  timeout 60 "$game" --headless --assets "$assets" --data-dir "$work/$name/data" --seed 1 \
    --script "$work/script.txt" "$@"
}
# Whether a file of the game's data folder holds a log line or a message.
holds_output() { grep -rlE "scene |dump |could not save" "$work/$1/data" 2> /dev/null; }

# The log on standard output, which is closed: said, exit 1, no file gets it.
run closed_output --log - 2> "$work/closed_output.err" >&-
status=$?
[ "$status" = 1 ] || fail "log to a closed standard output: exit $status, not 1"
grep -q "standard output is closed" "$work/closed_output.err" || fail "log to a closed output not said: $(cat "$work/closed_output.err")"
[ "$(grep -c "event log" "$work/closed_output.err")" = 1 ] || fail "said more than once: $(cat "$work/closed_output.err")"
files=$(holds_output closed_output) && fail "the log went into $files"

# Standard error closed, the log in its own file (which would take its
# number): the failed line's message goes nowhere, not into the log.
run closed_error --log "$work/closed_error/log.txt" 2>&-
status=$?
[ "$status" = 0 ] || fail "standard error closed: exit $status, not 0"
grep -q " dump " "$work/closed_error/log.txt" || fail "standard error closed: no dump in the log"
grep -q "could not save" "$work/closed_error/log.txt" && fail "standard error closed: its message went into the log"
files=$(holds_output closed_error) && fail "standard error closed: output went into $files"

# The log piped to a reader that takes its first line and goes: no SIGPIPE,
# said once, exit 1.
run broken_pipe --log - 2> "$work/broken_pipe.err" | head -1 > /dev/null
status=${PIPESTATUS[0]}
[ "$status" = 1 ] || fail "log to a pipe whose reader went: exit $status, not 1"
[ "$(grep -c "Broken pipe" "$work/broken_pipe.err")" = 1 ] || fail "the broken pipe not said once: $(cat "$work/broken_pipe.err")"

[ "$failed" = 0 ] && echo "closed outputs and a broken log pipe: said, exit 1, nothing written into the game's files"
exit "$failed"
