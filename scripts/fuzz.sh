#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) into build/fuzz and runs each one for SECONDS
# (default 60), starting from the seeds in fuzz/corpus/<target>, with inputs
# of up to 1 MiB (above libFuzzer's default, so that size limits are reached). Exits
# non-zero when any target crashes, leaks, hangs or runs out of memory; the
# input that did it is kept in build/fuzz/artifacts/<target>/.
#   scripts/fuzz.sh [SECONDS]        FUZZ_BUILD=DIR to build elsewhere
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="${FUZZ_BUILD:-$root/build/fuzz}"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
targets=(fuzz_particles fuzz_store fuzz_script fuzz_pictures fuzz_manifest)

mkdir -p "$build"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJOYFUL_FUZZ=ON \
  -DJOYFUL_TESTS=OFF -DJOYFUL_BENCH=OFF -DJOYFUL_JNI=OFF > "$build.configure.log" 2>&1 || {
  cat "$build.configure.log"; exit 1; }
cmake --build "$build" --target joyful_fuzz -j "$jobs"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
failed=()
for target in "${targets[@]}"; do
  name="${target#fuzz_}"
  corpus="$build/corpus/$name"
  artifacts="$build/artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  options=(-max_total_time="$seconds" -max_len=1048576 -timeout=10 -rss_limit_mb=1536 -print_final_stats=1
           -artifact_prefix="$artifacts/")
  [ -f "$root/fuzz/$name.dict" ] && options+=(-dict="$root/fuzz/$name.dict")
  echo "== $target for ${seconds}s"
  # New inputs go to the first directory; the committed seeds stay as they are.
  if ! "$build/fuzz/$target" "${options[@]}" "$corpus" "$root/fuzz/corpus/$name" > "$build/$target.log" 2>&1; then
    tail -n 60 "$build/$target.log"
    failed+=("$target")
  else
    grep -E "^stat::(number_of_executed_units|peak_rss_mb)" "$build/$target.log" || true
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzzing found problems in: ${failed[*]} (inputs in $build/artifacts/)"
  exit 1
fi
echo "fuzzing: no crash in ${#targets[@]} targets"
