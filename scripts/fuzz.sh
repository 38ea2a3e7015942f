#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer and the address and undefined-behaviour
# sanitizers into build-fuzz/, then runs each of them for 60 seconds (or the seconds
# given as the first argument), or only the one named second ("pasted_prompt" or
# "localized_numbers"). Stops with a failure on any crash or broken promise.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
if [ $# -ge 2 ]; then targets=("$2"); else targets=(pasted_prompt localized_numbers); fi
# libFuzzer reads 0 as "no limit".
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "seconds must be a whole number above 0: $seconds" >&2; exit 2
fi
max_len() {
  case "$1" in
    pasted_prompt) echo 4096 ;;
    localized_numbers) echo 512 ;;
    *) echo "unknown fuzz target: $1 (pasted_prompt or localized_numbers)" >&2; return 2 ;;
  esac
}
for target in "${targets[@]}"; do max_len "$target" >/dev/null; done
bash "$root/scripts/setup.sh" --fuzz

source "$root/scripts/ccache-env.sh"

build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root/bench/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target "${targets[@]/%/_fuzzer}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
for target in "${targets[@]}"; do
  # The corpus grows between runs; the seeds start it off with the shapes that matter.
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  for seed in "$root/bench/fuzz/seeds/$target/"*; do
    [ -e "$seed" ] || continue
    [ -e "$corpus/$(basename "$seed")" ] || cp "$seed" "$corpus/"
  done
  echo "Fuzzing $target for $seconds s"
  (cd "$build" && "./${target}_fuzzer" -max_total_time="$seconds" -max_len="$(max_len "$target")" -timeout=10 \
    -print_final_stats=1 "$corpus")
done
