#!/usr/bin/env bash
# Installs what Uxmar needs on Debian 12, if anything is missing.
#   tools/setup-debian.sh            building, running and testing (tools/run-tests.sh)
#   tools/setup-debian.sh --viewer   building and running the viewer alone (tools/run-viewer.sh)
# Safe to run again: it only calls apt-get when a package is not installed yet.
set -euo pipefail

# Building and running the viewer. The xcb headers let it tell a bare X display from one with
# a window manager; fontconfig's headers let start-up read the font configuration ahead of Qt;
# the fonts stand in for the ones its window was laid out with; the MIME database names its file
# type in the about panel.
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev libfontconfig-dev
  fonts-dejavu-core fonts-liberation
  shared-mime-info
)
# The tests, the fuzz tests and the benchmarks.
if [ "${1:-}" != "--viewer" ]; then
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-14 libclang-rt-14-dev
    xvfb x11-utils xdotool openbox libx11-dev libxext-dev libxcb-damage0-dev
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  # sudo drops most of the caller's environment, so the setting goes through env behind it.
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
