#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the tests and the benchmarks need and this
# machine lacks. Safe to run again: it only calls apt-get when something is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config lld
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libx11-dev libxfixes-dev libxi-dev libxtst-dev libpng-dev libjpeg-dev libexpat1-dev libmd-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core libharfbuzz-dev
  libcairo2-dev libvips-dev
  xvfb xauth
  clang libclang-rt-14-dev
  libpixman-1-dev libmypaint-dev imagemagick
  liblitehtml-dev
  libopencv-imgproc-dev xclip
  libtiff-dev libtiff-tools libgif-dev
  librsvg2-dev
  libsane-dev sane-utils
  libavformat-dev libavcodec-dev ffmpeg
  libfftw3-dev
  libcups2-dev libcupsimage2-dev ghostscript cups-daemon
  liblcms2-dev libgs-common
  libsodium-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
