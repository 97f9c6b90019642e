#!/usr/bin/env bash
# run_script.sh GAME SCRIPT WORKDIR ASSETS [--expect FILE] [--shots DIR] [-- GAME-OPTIONS...]
# Replays SCRIPT headless and checks that the log holds every line of the
# matching .expect file, in order (each expect line is a fixed substring; a
# line starting with "!" must not appear anywhere in the log; a line
# "#count TEXT = N" asks for exactly N log lines holding TEXT; a line
# "#unique TEXT" asks that no two log lines holding TEXT are the same after
# their times; other lines starting with "#" are comments). A NAME.options
# file beside the script adds its words to the command line (such as
# "--window 768x1024" for a portrait run).
#   --expect FILE  the expect file (default: SCRIPT with .txt replaced by .expect)
#   --shots DIR    "{SHOTS}" in the script stands for DIR (relative to WORKDIR,
#                  where the replay runs); the replay plays a copy
#   -- ...         further words for the game's command line
set -u
game="$1"; script="$2"; work="$3"; assets="$4"
shift 4
expect="${script%.txt}.expect"
shots=""
options=()
if [ -f "${script%.txt}.options" ]; then read -r -a options < "${script%.txt}.options"; fi
while [ $# -gt 0 ]; do
  case "$1" in
    --expect) expect="$2"; shift 2;;
    --shots) shots="$2"; shift 2;;
    --) shift; options+=("$@"); break;;
    *) echo "run_script.sh: unknown argument '$1'"; exit 1;;
  esac
done
rm -rf "$work"; mkdir -p "$work/data"
if [ -n "$shots" ]; then
  # Copied line by line: the file names of "shot" lines may hold any character.
  copy="$work/script.txt"
  while IFS= read -r line || [ -n "$line" ]; do
    printf '%s\n' "${line//\{SHOTS\}/"$shots"}"
  done < "$script" > "$copy"
  script="$copy"
fi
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
  case "$want" in
    "#count "*)
      rule="${want#\#count }"
      text="${rule% = *}"; count="${rule##* = }"
      if [ "$text" = "$rule" ] || ! [[ "$count" =~ ^[0-9]+$ ]]; then
        echo "unreadable count line: $want"; failed=1; continue
      fi
      got=$(grep -cF -- "$text" "$work/log.txt")
      if [ "$got" -ne "$count" ]; then echo "$got lines hold '$text', expected $count"; failed=1; fi
      continue;;
    "#unique "*)
      text="${want#\#unique }"
      twice=$(grep -F -- "$text" "$work/log.txt" | cut -d' ' -f2- | sort | uniq -d | head -5)
      if [ -n "$twice" ]; then echo "more than once: $twice"; failed=1; fi
      continue;;
    \#*) continue;;
  esac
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
  echo "--- log tail"; tail -40 "$work/log.txt" | cut -c1-300; exit 1
fi
echo "replay $(basename "$script") ok"
