#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer and the address and undefined-behaviour
# sanitizers into build-fuzz/, then runs the pasted-prompt target for 60 seconds
# (or the seconds given as the first argument). Stops with a failure on any crash.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
bash "$root/scripts/setup.sh" --fuzz

export CCACHE_BASEDIR="$(dirname "$root")"
export CCACHE_NOHASHDIR=true
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"

build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root/bench/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target pasted_prompt_fuzzer

# The corpus grows between runs; the seeds start it off with the shapes that matter.
corpus="$build/corpus/pasted_prompt"
mkdir -p "$corpus"
for seed in "$root/bench/fuzz/seeds/pasted_prompt/"*; do
  [ -e "$corpus/$(basename "$seed")" ] || cp "$seed" "$corpus/"
done
cd "$build"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
./pasted_prompt_fuzzer -max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1 "$corpus"
