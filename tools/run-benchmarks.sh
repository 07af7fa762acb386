#!/usr/bin/env bash
# Sets up a fresh Debian machine if needed, builds Uxmar in release mode and runs every
# benchmark (extra arguments go to each, e.g. --benchmark_filter=BM_DrawView).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup-debian.sh"
build="$root/build-release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target catalogue_bench view_bench window_bench swing_bench \
  uxmar startup_bench bare_window
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
for bench in catalogue_bench view_bench window_bench swing_bench; do
  echo "== $bench"
  "$build/bench/$bench" "$@"
done
# Start-up and resident memory of the real program on a private Xvfb, beside a bare Qt window.
echo "== startup_bench"
"$build/tools/startup_bench/startup_bench" --viewer "$build/src/uxmar" \
  --bare "$build/tools/startup_bench/bare_window" --runs 9 --resizes 44
