#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, play and test, only
# those that are missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libpugixml-dev zlib1g-dev gettext fonts-noto-core
  libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless
  lame libebur128-dev fonts-dejavu-core optipng
  clang libclang-rt-14-dev
  xvfb xauth xdotool x11-utils openbox
  emscripten node-acorn dpkg-dev chromium python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
