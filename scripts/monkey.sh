#!/usr/bin/env bash
# The long monkey run: monkey.sh [EVENTS] [SEEDS...] builds the game with
# AddressSanitizer and UndefinedBehaviorSanitizer and sends EVENTS random
# events (default 1000000) for each seed (default 1 2 3), printing one
# summary line per seed. Exits non-zero when a run fails or a sanitizer
# reports.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
events="${1:-1000000}"
shift || true
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=(1 2 3)
# JOYFUL_MONKEY_BUILD names another build directory.
dir="${JOYFUL_MONKEY_BUILD:-$root/build/monkey-sanitize}"
jobs="$(nproc 2>/dev/null || echo 2)"
mkdir -p "$(dirname "$dir")"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJOYFUL_SANITIZE=ON -DJOYFUL_BENCH=OFF \
  -DJOYFUL_JNI=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" -j "$jobs" --target joyfulday > "$dir.build.log" 2>&1 || { tail -50 "$dir.build.log"; exit 1; }

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The game flushes its store often; a memory file system keeps that cheap.
base="${TMPDIR:-/tmp}"
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
failed=0
for seed in "${seeds[@]}"; do
  data="$(mktemp -d "$base/joyfulday-monkey.XXXXXX")"
  if ! "$dir/joyfulday" --headless --monkey "$events" --seed "$seed" --data-dir "$data"; then
    echo "monkey: seed $seed failed" >&2
    failed=1
  fi
  rm -rf "$data"
done
exit "$failed"
