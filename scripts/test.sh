#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. the Release build (-O3, warnings are errors: what packagers build, so
#      their compiler's optimiser warnings show here first) and its whole
#      test suite, then the Ansible collection's checks (ansible/tests/),
#   2. a sanitizer build (address, undefined) of the non-GUI parts with the
#      logic and network tests,
#   3. the fuzz targets, a bounded number of runs over their seed corpus.
# Network tests create their own network namespaces and need root; without
# root they are skipped.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

# Libraries include only what they link.
python3 scripts/check-layers.py

JOBS=${JOBS:-$(nproc)}
BUILD=${BUILD_DIR:-build}

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWIZARD_WERROR=ON
cmake --build "$BUILD" -j "$JOBS"
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS"

# The Ansible collection: ansible-test sanity.
ansible/tests/sanity.sh

if [[ "${SKIP_SANITIZERS:-0}" != 1 ]]; then
  cmake -S . -B "$BUILD-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWIZARD_CORE_ONLY=ON \
    -DWIZARD_SANITIZE=ON
  cmake --build "$BUILD-asan" -j "$JOBS"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$BUILD-asan" --output-on-failure -j "$JOBS" -L 'unit|net'
fi

if [[ "${SKIP_FUZZ:-0}" != 1 && -d fuzz ]] && ls fuzz/*.cpp >/dev/null 2>&1; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$BUILD-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DWIZARD_CORE_ONLY=ON -DWIZARD_FUZZ=ON -DWIZARD_TESTS=OFF
  cmake --build "$BUILD-fuzz" -j "$JOBS"
  scripts/run-fuzz.sh "$BUILD-fuzz" "${FUZZ_RUNS:-20000}"
fi
echo "All tests passed."
