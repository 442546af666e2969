#!/usr/bin/env bash
# Installs the Debian packages that building, testing and the demo need,
# when they are missing. Idempotent; works as root or through sudo.
#   scripts/install-deps.sh [--extras]
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
  libjpeg-dev libssl-dev libxcb1-dev libxcb-damage0-dev
  googletest libgtest-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  xvfb xauth x11-utils xdg-utils fonts-wine fonts-dejavu-core weston qt6-wayland
  poppler-utils iproute2 procps
  # the Ansible collection's sanity and integration tests (ansible/tests/ci.sh)
  ansible-core python3-venv pylint pycodestyle yamllint python3-voluptuous shellcheck
)
# Tools of the scripts run by hand (screenshots, soak): --extras
if [[ "${1:-}" == --extras ]]; then
  PACKAGES+=(imagemagick xdotool python3)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
SUDO=()
[[ $(id -u) -eq 0 ]] || SUDO=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
