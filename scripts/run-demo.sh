#!/usr/bin/env bash
# Builds what is needed and starts the demo: the simulated device on the
# loopback interface and the setup wizard talking to it over loopback only.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "$(nproc)"

if [[ ! -x "$BUILD/src/app/setup-wizard" ]]; then
  echo "The wizard program is not part of the build yet; the libraries and tests are."
  exit 0
fi
exec scripts/demo-session.sh "$BUILD"
