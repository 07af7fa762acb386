#!/usr/bin/env bash
# Sets up a fresh Debian machine if needed, builds Uxmar with its tests and runs them all.
#   tools/run-tests.sh              the normal build
#   tools/run-tests.sh --sanitize   the same suite under AddressSanitizer and UBSan
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup-debian.sh"

# The same folder and build type as tools/run-viewer.sh, so that neither rebuilds what the
# other built; a folder the viewer configured without tests gets them switched on here.
build="$root/build"
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DUXMAR_TESTS=ON -DUXMAR_BENCHMARKS=ON)
if [ "${1:-}" = "--sanitize" ]; then
  build="$root/build-sanitize"
  flags=(-DCMAKE_BUILD_TYPE=Debug -DUXMAR_SANITIZE=ON -DUXMAR_TESTS=ON -DUXMAR_BENCHMARKS=OFF)
  # CTest adds strict_string_checks=1 for the test programs alone (tests/CMakeLists.txt): with
  # the settings here the sanitized viewer runs when started by hand as well.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi

cmake -S "$root" -B "$build" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
cd "$build"
status=0
# CTest's limit per test only ends a hang: the program runs at nice 19, and beside work at
# normal priority a sanitized end-to-end test that takes a minute on a quiet machine has taken
# several.
ctest --output-on-failure -j "$(nproc)" --timeout 1800 || status=$?

# End-to-end tests skip on a machine without Xvfb, xdotool, openbox or xcb (under CI they fail
# instead); a skip is not to be missed in a green run. Each says what it missed in its output, which
# CTest's log holds after the line that names the test; without the xcb headers none was built.
skipped=$(awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 }
  /END-TO-END TESTS? SKIPPED: / {
    why = $0
    sub(/.*END-TO-END TESTS? SKIPPED: /, "", why)
    sub(/ \(tools\/setup-debian\.sh installs what is missing[^)]*\)$/, "", why)
    print name ": " why
  }' Testing/Temporary/LastTest*.log 2>/dev/null | sort -u || true)
if [ -n "$skipped" ]; then
  echo
  echo "************************************************************************"
  if grep -q "^end_to_end_tests_not_built:" <<<"$skipped"; then
    echo "END-TO-END TESTS SKIPPED: none was built; this run did not check the real program."
  else
    echo "END-TO-END TESTS SKIPPED: $(wc -l <<<"$skipped") end-to-end tests did not run:"
  fi
  sed 's/^/  /' <<<"$skipped"
  echo "************************************************************************"
fi
exit "$status"
