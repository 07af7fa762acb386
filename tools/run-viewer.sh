#!/usr/bin/env bash
# Sets up a fresh Debian machine if needed, builds Uxmar and starts the viewer.
# It builds into build/, the folder and build type of tools/run-tests.sh, and only the viewer:
# where the tests have built it already, nothing is built again. A folder it sets up itself
# leaves the tests and benchmarks out (they need GoogleTest and Google Benchmark);
# tools/run-tests.sh switches them on later in the same folder without rebuilding the viewer.
set -euo pipefail
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "uxmar: no display found (DISPLAY is not set); start it from a desktop session." >&2
  exit 1
fi
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup-debian.sh" --viewer
build="$root/build"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DUXMAR_TESTS=OFF -DUXMAR_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$build" --target uxmar -j "$(nproc)"
exec "$build/src/uxmar" "$@"
