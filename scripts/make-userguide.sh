#!/usr/bin/env bash
# Renders the user guide PDF the demo and the installed program open
# (resources/sample/UserGuide.pdf) from the guide pages in docs/. Run by hand
# after a change to them; the PDF is committed.
#   scripts/make-userguide.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
[[ -f "$BUILD/build.ninja" ]] || cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" --target userguide
"$BUILD/tools/userguide/userguide" resources/sample/UserGuide.pdf \
  docs/userguide-intro.md docs/README-devpages.md docs/README-wlpages.md
