#!/usr/bin/env bash
# Set-up, build and every test, from a fresh machine:
#   scripts/test.sh                 -> build-release/ (optimised, as the program ships and is measured;
#                                      the build scripts/convert-sample.sh makes)
#   scripts/test.sh --sanitize      -> build-asan/ (AddressSanitizer + UndefinedBehaviorSanitizer, Debug)
#   scripts/test.sh --debug         -> build/ (Debug, for a debugger)
# Extra arguments after the options go to ctest (for example -L foundation). Before the tests, a check
# that ctest knows every test the test files declare; after them, the tests that skipped, with reasons.
# Each phase says what it does and how long it took.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/phases.sh"
me=test.sh

# The tests and benchmarks are asked for by name: scripts/convert-sample.sh may have configured the same
# folder without them.
build="$root/build-release"
cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DVOSTRANDIMEKO_TESTS=ON -DVOSTRANDIMEKO_BENCH=ON)
if [ "${1:-}" = "--sanitize" ]; then
  shift
  build="$root/build-asan"
  # The program's own files compile one by one here: a file missing an include fails this build.
  cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=Debug -DVOSTRANDIMEKO_SANITIZE=ON -DVOSTRANDIMEKO_BENCH=OFF
    -DVOSTRANDIMEKO_UNITY_PROGRAM=OFF)
elif [ "${1:-}" = "--debug" ]; then
  shift
  build="$root/build"
  cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=Debug)
elif [ "${1:-}" = "--release" ]; then
  shift  # the default, still accepted by name
fi
where=${build#"$root/"}

phase $me "checking the Debian packages the build and tests need" "$root/scripts/install-deps.sh"
phase $me "configuring $where/" cmake -S "$root" -B "$build" "${cmake_args[@]}" >/dev/null
phase $me "building everything in $where/ ([steps done/steps] below)" cmake --build "$build"
# Every test that a file under tests/ declares must be one that ctest runs.
phase $me "checking that ctest runs every declared test" "$root/scripts/check-test-registration.py" "$build"
# CTest starts the tests that took longest first, by the times it kept from its last run; a fresh build has
# none, and its longest tests, started late, would keep all but one core idle at the end. The times of a
# CI run (each test's longest over the three builds, those of a second or more) stand in for them.
costs="$build/Testing/Temporary/CTestCostData.txt"
if [ ! -f "$costs" ]; then
  mkdir -p "$(dirname "$costs")"
  cp "$root/scripts/test-costs.txt" "$costs"
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
status=0
phase $me "running the tests ($(nproc) at a time)" \
  ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$(nproc)" "$@" || status=$?
# What did not run, and why, whether the run passed or not.
"$root/scripts/skipped-tests.py" "$build" || true
phases_done $me
exit "$status"
