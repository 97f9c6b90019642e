#!/usr/bin/env bash
# run_script.sh GAME SCRIPT WORKDIR ASSETS
# Replays SCRIPT headless and checks that the log holds every line of the
# matching .expect file, in order (each expect line is a fixed substring; a
# line starting with "!" must not appear anywhere in the log). A NAME.options
# file beside the script adds its words to the command line (such as
# "--window 768x1024" for a portrait run).
set -u
game="$1"; script="$2"; work="$3"; assets="$4"
expect="${script%.txt}.expect"
options=()
if [ -f "${script%.txt}.options" ]; then read -r -a options < "${script%.txt}.options"; fi
rm -rf "$work"; mkdir -p "$work/data"
cd "$work"
"$game" --headless --seed 1 --assets "$assets" --data-dir "$work/data" "${options[@]}" --script "$script" \
  --log "$work/log.txt" > "$work/stdout.txt" 2> "$work/stderr.txt"
status=$?
if [ $status -ne 0 ]; then
  echo "replay exited with status $status"; cat "$work/stderr.txt"; tail -20 "$work/log.txt"; exit 1
fi
[ -f "$expect" ] || { echo "no $expect"; exit 1; }
line_no=0
failed=0
while IFS= read -r want || [ -n "$want" ]; do
  [ -z "$want" ] && continue
  case "$want" in \#*) continue;; esac
  if [ "${want:0:1}" = "!" ]; then
    if grep -qF -- "${want:1}" "$work/log.txt"; then echo "unexpected: ${want:1}"; failed=1; fi
    continue
  fi
  found=$(tail -n +"$((line_no + 1))" "$work/log.txt" | grep -nF -m1 -- "$want" | cut -d: -f1)
  if [ -z "$found" ]; then
    echo "not found after log line $line_no: $want"; failed=1; break
  fi
  line_no=$((line_no + found))
done < "$expect"
if [ $failed -ne 0 ]; then
  echo "--- log tail"; tail -40 "$work/log.txt"; exit 1
fi
echo "replay $(basename "$script") ok"
