#!/usr/bin/env bash
# Sets up a fresh Debian machine if needed, builds Uxmar and starts the viewer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup-debian.sh"
build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target uxmar -j "$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "uxmar: no display found (DISPLAY is not set); start it from a desktop session." >&2
  exit 1
fi
exec "$build/src/uxmar" "$@"
