#!/usr/bin/env bash
# Builds the game for web browsers into build/web/page (index.html, the
# program, the game's files in packs, the manifest and the service worker;
# docs/web.md tells how to put it on a static host).
#   scripts/web.sh                     build
#   scripts/web.sh --serve [PORT]      build, then serve the page on 127.0.0.1 (default port 8021)
# The libraries come from scripts/web-deps.sh (built once per machine); the
# assets are those of the normal build in build/test (made when missing).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
serve=0
port=8021
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=1; shift; if [ $# -gt 0 ] && [[ "$1" =~ ^[0-9]+$ ]]; then port="$1"; shift; fi;;
    *) echo "usage: scripts/web.sh [--serve [PORT]]" >&2; exit 2;;
  esac
done
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

prefix="$("$root/scripts/web-deps.sh" | tail -1)"

# The generated assets of the normal build (drawn once, reused here).
assets="${JOYFUL_WEB_ASSETS:-$root/build/test/assets}"
if [ ! -f "$root/build/test/assetgen/assets.stamp" ] && [ -z "${JOYFUL_WEB_ASSETS:-}" ]; then
  echo "web: drawing the assets (normal build's generator)" >&2
  mkdir -p "$root/build"
  cmake -S "$root" -B "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 > "$root/build/test.configure.log" 2>&1 || {
    cat "$root/build/test.configure.log"; exit 1; }
  cmake --build "$root/build/test" -j "$jobs" --target joyful_assets
fi

out="$root/build/web"
mkdir -p "$out"
# Which files each step of the playthrough reads first, for the packs: the
# normal build's own tool, played over the same assets.
cmake --build "$root/build/test" -j "$jobs" --target joyful_asset_order
"$root/build/test/joyful_asset_order" --assets "$assets" --out "$out/asset-order.json.new"
if cmp -s "$out/asset-order.json.new" "$out/asset-order.json"; then rm "$out/asset-order.json.new"
else mv "$out/asset-order.json.new" "$out/asset-order.json"; fi
emcmake cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DJOYFUL_WEB_PREFIX="$prefix" \
  -DJOYFUL_PREBUILT_ASSETS="$assets" -DJOYFUL_TESTS=OFF -DJOYFUL_BENCH=OFF -DJOYFUL_JNI=OFF \
  -DJOYFUL_WEB_OUT="$out/page" -DJOYFUL_WEB_ASSET_ORDER="$out/asset-order.json" \
  > "$out.configure.log" 2>&1 || { cat "$out.configure.log"; exit 1; }
cmake --build "$out" -j "$jobs" --target joyfulday_web_page
echo "$out/page/index.html"

if [ "$serve" = 1 ]; then
  echo "web: serving on http://127.0.0.1:$port/ (Ctrl-C stops)" >&2
  exec python3 "$root/tests/web/serve.py" --port "$port" "$out/page"
fi
