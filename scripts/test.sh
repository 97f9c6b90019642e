#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the
# normal build (unit, game, driver, JVM tests and the asset check), the game
# in a web browser (WebAssembly build, headless Chromium), then the
# same tests built with AddressSanitizer and UndefinedBehaviorSanitizer, and
# finally a short run of every fuzz target (scripts/fuzz.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
mkdir -p "$root/build"
jobs="$(nproc 2>/dev/null || echo 2)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

echo "== build and test"
# No debug information: the CI builds only run tests, and it halves the time.
"$root/scripts/build.sh" "$root/build/test" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2
ctest --test-dir "$root/build/test" --output-on-failure -j "$jobs" --timeout 600

echo "== asset check"
"$root/build/test/joyfulday" --check-assets --assets "$root/build/test/assets"

echo "== web"
# The game built to WebAssembly (its libraries are built once per machine,
# cached outside the clone) and played in headless Chromium.
"$root/scripts/web.sh"
python3 "$root/tests/web/browser_test.py" --page "$root/build/web/page" --game "$root/build/test/joyfulday" \
  --assets "$root/build/test/assets" --figures "$root/build/web/figures.json"

echo "== sanitizer build and test"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$root/scripts/build.sh" "$root/build/sanitize" -DJOYFUL_SANITIZE=ON -DJOYFUL_BENCH=OFF -DJOYFUL_JNI=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DJOYFUL_PREBUILT_ASSETS="$root/build/test/assets"
ctest --test-dir "$root/build/sanitize" --output-on-failure -j "$jobs" --timeout 900

echo "== fuzzing"
# 36 s for each of the five targets (three minutes in all); README.md gives
# the longer run.
"$root/scripts/fuzz.sh" 36
