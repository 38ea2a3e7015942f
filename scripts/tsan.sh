#!/usr/bin/env bash
# Builds the test program with gcc's ThreadSanitizer into build-tsan/ and runs the store's
# tests under it (those of tests/store, with a reader beside saves and closes among them),
# and the screen tests that start the store's threads: the studio's start with its full
# check and reading in the background, and the window, the dashboard and the idle
# preparation beside a store whose records are read in the background.
# Fails when ThreadSanitizer reports anything. A first argument replaces the test filter;
# TSAN_LOG names the log (build-tsan/tsan.log by default).
# Slow: a developer command, not part of CI.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"

source "$root/scripts/ccache-env.sh"

build="$root/build-tsan"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  -DWENDLEBROOK_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target studio_tests

store_tests="Store*:BackgroundReading*:CrashedLog*:RefusedSaves*:UniqueValueIndex*:UnreadableValues*"
screen_tests="StudioApplicationTest*:RootViewTest*:DashboardViewTest*:IdlePreparationTest*"
filter="${1:-$store_tests:$screen_tests}"
log="${TSAN_LOG:-$build/tsan.log}" # another name lets runs go side by side
export QT_QPA_PLATFORM=offscreen
# Qt is not built with ThreadSanitizer, so it cannot see the ordering Qt's own queued
# events give; tsan.supp names the few reports that lie wholly inside Qt. Some tests start
# the test program again as a process of its own (a reader, a start killed midway): Qt
# forks for it from a process with threads, which ThreadSanitizer refuses unless told.
export TSAN_OPTIONS="halt_on_error=0 second_deadlock_stack=1 die_after_fork=0 suppressions=$root/scripts/tsan.supp"
echo "Running the store's tests and the screens that start its threads under ThreadSanitizer (log: $log)"
status=0
(cd "$build" && ./tests/studio_tests --gtest_filter="$filter") >"$log" 2>&1 || status=$?
tail -n 3 "$log"
reports=$(grep -c "WARNING: ThreadSanitizer" "$log" || true)
if [ "$reports" -gt 0 ]; then
  echo "ThreadSanitizer reported $reports time(s): see $log" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "The tests failed under ThreadSanitizer (exit $status): see $log" >&2
  exit "$status"
fi
echo "ThreadSanitizer reported nothing"
