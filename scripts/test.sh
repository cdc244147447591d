#!/usr/bin/env bash
# Set-up, build and every test, from a fresh machine:
#   scripts/test.sh                 -> build-release/ (optimised, as the program ships and is measured;
#                                      the build scripts/convert-sample.sh makes)
#   scripts/test.sh --sanitize      -> build-asan/ (AddressSanitizer + UndefinedBehaviorSanitizer, Debug
#                                      optimised for debugging, -Og)
#   scripts/test.sh --debug         -> build/ (Debug, for a debugger)
# Extra arguments after the options go to ctest (for example -L foundation). Before the tests, a check
# that ctest knows every test the test files declare; after them, the tests that skipped, with reasons.
# Each phase says what it does and how long it took. --build-only stops after the build and that check,
# --tests-only runs the tests of a build made so (.ci/run builds one folder while another's tests run).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/phases.sh"
me=test.sh

# The tests and benchmarks are asked for by name: scripts/convert-sample.sh may have configured the same
# folder without them.
build="$root/build-release"
cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DVOSTRANDIMEKO_TESTS=ON -DVOSTRANDIMEKO_BENCH=ON)
costs_kept="$root/scripts/test-costs.txt"
build_it=yes
test_it=yes
while [ $# -gt 0 ]; do
  case $1 in
    --sanitize)
      build="$root/build-asan"
      # Each of the program's own files is checked alone here as well: a file missing an include fails
      # this build.
      cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=Debug -DVOSTRANDIMEKO_SANITIZE=ON -DVOSTRANDIMEKO_BENCH=OFF
        -DVOSTRANDIMEKO_FILES_ALONE=ON)
      costs_kept="$root/scripts/test-costs-asan.txt" ;;
    --debug)
      build="$root/build"
      cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=Debug) ;;
    --release) ;;  # the default, still accepted by name
    --build-only) test_it=no ;;
    --tests-only) build_it=no ;;
    *) break ;;
  esac
  shift
done
where=${build#"$root/"}

if [ $build_it = yes ]; then
  phase $me "checking the Debian packages the build and tests need" "$root/scripts/install-deps.sh"
  phase $me "configuring $where/" cmake -S "$root" -B "$build" "${cmake_args[@]}" >/dev/null
  phase $me "building everything in $where/ ([steps done/steps] below)" cmake --build "$build"
  # Every test that a file under tests/ declares must be one that ctest runs.
  phase $me "checking that ctest runs every declared test" "$root/scripts/check-test-registration.py" "$build"
fi
if [ $test_it = no ]; then
  phases_done $me
  exit 0
fi
# CTest starts the tests that took longest first, by the times it kept from its last run; a fresh build has
# none, and its longest tests, started late, would keep all but one core idle at the end. The times of a
# CI run in a build of the same kind (those of a second or more) stand in for them: the sanitizers make
# some tests ten times slower and others hardly slower, so the two builds keep times of their own.
costs="$build/Testing/Temporary/CTestCostData.txt"
if [ ! -f "$costs" ]; then
  mkdir -p "$(dirname "$costs")"
  cp "$costs_kept" "$costs"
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
