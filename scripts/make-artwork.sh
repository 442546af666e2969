#!/usr/bin/env bash
# Draws the built-in skin pictures into resources/skin/. Run by hand after a
# change to tools/artwork; the pictures are committed, the build never runs it.
#   scripts/make-artwork.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
if [[ ! -f "$BUILD/build.ninja" && ! -f "$BUILD/Makefile" ]]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD" --target artwork
"$BUILD/tools/artwork/artwork" resources/skin
