#!/usr/bin/env bash
# Builds the libraries of the browser build (SDL2, SDL2_image, SDL2_mixer,
# zlib, pugixml) as static WebAssembly libraries from Debian's source
# packages, into a prefix cached outside the clone and keyed by the source
# versions, so a machine builds them once. Prints the prefix on the last line.
#
# The sources come through an apt configuration of this script's own (a
# temporary folder with its own source list and package lists), so the
# machine's apt configuration is neither read for sources nor changed.
#
#   scripts/web-deps.sh            build what is missing, print the prefix
#   JOYFUL_WEB_APT_SOURCES=FILE    use FILE as the deb822 source list instead
#   JOYFUL_WEB_CACHE=DIR           cache root (default ~/.cache/joyfulday-web)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
cache_root="${JOYFUL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/joyfulday-web}"
packages=(libsdl2 libsdl2-image libsdl2-mixer zlib pugixml)

for tool in emcmake emmake emcc apt-get dpkg-source; do
  command -v "$tool" > /dev/null || { echo "web-deps: '$tool' is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
# emcc's JavaScript optimizer loads acorn from Debian's node modules, which a
# node from elsewhere does not search.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

work="$(mktemp -d "${TMPDIR:-/tmp}/joyfulday-web-deps.XXXXXX")"
[ -n "${JOYFUL_WEB_KEEP:-}" ] || trap 'rm -rf "$work"' EXIT

# --- a private apt configuration ----------------------------------------------------
aptdir="$work/apt"
mkdir -p "$aptdir/lists/partial" "$aptdir/cache/archives/partial" "$aptdir/sources.list.d"
if [ -n "${JOYFUL_WEB_APT_SOURCES:-}" ]; then
  cp "$JOYFUL_WEB_APT_SOURCES" "$aptdir/sources.list.d/web.sources"
else
  cat > "$aptdir/sources.list.d/web.sources" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
fi
touch "$aptdir/status"
apt_opts=(
  -o "Dir::Etc::sourcelist=/dev/null"
  -o "Dir::Etc::sourceparts=$aptdir/sources.list.d"
  -o "Dir::State::Lists=$aptdir/lists"
  -o "Dir::State::status=$aptdir/status"
  -o "Dir::Cache=$aptdir/cache"
  -o "Debug::NoLocking=1"
  -o "APT::Sandbox::User=$(id -un)"
  -o "Acquire::Languages=none"
)
apt_cache_dir="$cache_root/apt-lists"
# Package lists are reused for a day, so repeated runs ask the mirror nothing.
if [ -d "$apt_cache_dir" ] && [ -n "$(find "$apt_cache_dir" -maxdepth 0 -mmin -1440 2>/dev/null)" ]; then
  cp -r "$apt_cache_dir/." "$aptdir/lists/"
elif apt-get "${apt_opts[@]}" -qq update; then
  mkdir -p "$apt_cache_dir"
  rm -rf "${apt_cache_dir:?}"/*
  cp -r "$aptdir/lists/." "$apt_cache_dir/"
elif [ -d "$apt_cache_dir" ]; then
  # No mirror today: yesterday's lists still name the cached libraries.
  echo "web-deps: the source list cannot be read; using the lists of $(date -r "$apt_cache_dir" +%F)" >&2
  cp -r "$apt_cache_dir/." "$aptdir/lists/"
else
  echo "web-deps: the source list cannot be read" >&2
  exit 1
fi

# Every version the source list offers, newest first; the first that
# downloads is built (a mirror may list a version whose files it lacks).
candidates() {
  apt-cache "${apt_opts[@]}" showsrc "$1" 2>/dev/null | awk -v p="$1" '
    $1 == "Package:" { name = $2 } $1 == "Version:" && name == p { print $2 }' | sort -Vru
}
offered=()
for p in "${packages[@]}"; do
  offered+=("$p=$(candidates "$p" | tr '\n' ' ')")
done
emcc_version="$(emcc --version | head -1 | awk '{print $NF == "()" ? $(NF-1) : $NF}')"
key="$(printf '%s\n' "${offered[@]}" "emcc=$emcc_version" "script=$(sha256sum "$0" | cut -c1-12)" | sha256sum | cut -c1-16)"
prefix="$cache_root/$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$work/src"
versions=()
for p in "${packages[@]}"; do
  got=""
  for v in $(candidates "$p"); do
    rm -rf "$work/dl-$p" && mkdir -p "$work/dl-$p"
    if (cd "$work/dl-$p" && apt-get "${apt_opts[@]}" -qq --download-only source "$p=$v" > "$work/source-$p.log" 2>&1); then
      got="$v"
      break
    fi
  done
  [ -n "$got" ] || { echo "web-deps: no version of the source package '$p' downloads" >&2; cat "$work/source-$p.log" >&2; exit 1; }
  versions+=("$p=$got")
done
echo "web-deps: building ${versions[*]} with emcc $emcc_version into $prefix" >&2
rm -rf "$prefix"
mkdir -p "$prefix"
for p in "${packages[@]}"; do
  (cd "$work/dl-$p" && dpkg-source --no-check -x ./*.dsc "$work/src/$p" > "$work/unpack-$p.log" 2>&1) || {
    cat "$work/unpack-$p.log" >&2; exit 1; }
done

srcdir() { echo "$work/src/$1"; }
build_cmake() {  # name source-dir cmake-options...
  local name="$1" src="$2"; shift 2
  local log="$work/build-$name.log"
  echo "web-deps: $name" >&2
  { emcmake cmake -S "$src" -B "$work/build-$name" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
      -DBUILD_SHARED_LIBS=OFF "$@" &&
    cmake --build "$work/build-$name" -j "$jobs" &&
    cmake --install "$work/build-$name"; } > "$log" 2>&1 || { tail -60 "$log" >&2; exit 1; }
}
build_configure() {  # name source-dir configure-options...
  local name="$1" src="$2"; shift 2
  local log="$work/build-$name.log"
  echo "web-deps: $name" >&2
  { cd "$src" &&
    PKG_CONFIG_PATH="$prefix/lib/pkgconfig" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" \
      emconfigure ./configure --prefix="$prefix" --host=wasm32-unknown-emscripten \
      --disable-shared --enable-static "$@" &&
    emmake make -j "$jobs" && emmake make install; } > "$log" 2>&1 || { tail -60 "$log" >&2; exit 1; }
}

# zlib's own configure (Debian's source drops the files its CMake build lists).
echo "web-deps: zlib" >&2
(cd "$(srcdir zlib)" && emconfigure ./configure --static --prefix="$prefix" && emmake make -j "$jobs" libz.a &&
  emmake make install) > "$work/build-zlib.log" 2>&1 || { tail -60 "$work/build-zlib.log" >&2; exit 1; }
build_cmake pugixml "$(srcdir pugixml)" -DPUGIXML_BUILD_TESTS=OFF
# Only what the game uses: no joysticks, haptics, sensors, power or locale.
build_cmake sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
  -DSDL_THREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
  -DSDL_LOCALE=OFF
# Pictures through SDL2_image's own decoders (stb), no vendored libraries.
build_cmake sdl2_image "$(srcdir libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_JPG_SAVE=OFF
# MP3 through SDL2_mixer's built-in decoder (dr_mp3); WAV built in too.
build_cmake sdl2_mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
  -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF

printf '%s\n' "${versions[@]}" "emcc=$emcc_version" > "$prefix/versions.txt"
touch "$prefix/.complete"
echo "$prefix"
