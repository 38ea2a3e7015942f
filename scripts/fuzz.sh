#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer and the address and undefined-behaviour
# sanitizers into build-fuzz/, then runs one of them for 60 seconds (or the seconds
# given as the first argument): the pasted-prompt target, or the one named second
# ("pasted_prompt" or "localized_numbers"). Stops with a failure on any crash or
# broken promise.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
target="${2:-pasted_prompt}"
case "$target" in
  pasted_prompt) max_len=4096 ;;
  localized_numbers) max_len=512 ;;
  *) echo "unknown fuzz target: $target (pasted_prompt or localized_numbers)" >&2; exit 2 ;;
esac
bash "$root/scripts/setup.sh" --fuzz

export CCACHE_BASEDIR="$(dirname "$root")"
export CCACHE_NOHASHDIR=true
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"

build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root/bench/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target "${target}_fuzzer" -j 6

# The corpus grows between runs; the seeds start it off with the shapes that matter.
corpus="$build/corpus/$target"
mkdir -p "$corpus"
for seed in "$root/bench/fuzz/seeds/$target/"*; do
  [ -e "$seed" ] || continue
  [ -e "$corpus/$(basename "$seed")" ] || cp "$seed" "$corpus/"
done
cd "$build"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
"./${target}_fuzzer" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -print_final_stats=1 "$corpus"
