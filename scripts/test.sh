#!/usr/bin/env bash
# Builds and runs the whole test suite: the optimised debug build, then the sanitizer build
# (AddressSanitizer + UndefinedBehaviorSanitizer) and the browser build. Window tests run under a
# virtual display; the browser test plays the browser build in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --test

jobs=$(nproc)
xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    break
  done
  sleep 1
fi

status=0
for preset in dev asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

# The browser build, for the browser test in the dev suite; its libraries are built once and kept.
echo "== web build"
bash scripts/web.sh --build-only || status=1

echo "== dev tests"
ctest --test-dir build/dev -j "$jobs" --output-on-failure --timeout 600 || status=1

# The sanitizer run leaves the display out: the window tests ran above, and the graphics drivers
# loaded for a window are not ours to check for leaks.
echo "== asan tests"
env -u DISPLAY \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan -j "$jobs" --output-on-failure --timeout 600 || status=1
exit $status
