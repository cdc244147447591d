#!/usr/bin/env bash
# Runs a window test program on an X server of its own (xvfb-run -a), so window tests need no desktop and
# never show on one. Listing the tests (--gtest_list_tests, when CTest looks for them) needs no display.
# Where xvfb-run is missing the tests are reported skipped (exit 77), never passed.
set -euo pipefail
for argument in "$@"; do
  if [ "$argument" = "--gtest_list_tests" ]; then exec "$@"; fi
done
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "skipped: xvfb-run is not installed (Debian package xvfb): the window tests did not run"
  exit 77
fi
# A home of its own, so nothing the windows open or write reaches the user's folders.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home"
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME
# The server never resets: by default it starts afresh each time its last client leaves, and a program
# whose toolkit connects in that moment (just as a test's probe of the windows disconnects) is refused,
# once in tens of runs on a loaded machine.
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$@"
