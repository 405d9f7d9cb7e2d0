#!/bin/sh
# Builds the fuzz targets with clang's libFuzzer and runs each for a bounded
# time (FUZZ_SECONDS, default 60) on the corpus kept in fuzz/corpus. New
# inputs found on the way go to build-fuzz/corpus, not into the repository.
# A crash fails the run and its input is kept in fuzz/crashes/<target>/,
# where the normal test suite replays it from then on: commit it with the fix.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds="${FUZZ_SECONDS:-60}"
targets="eia essi gen gen_conversion kerfgenx updater_reply"

launcher=""
if command -v ccache >/dev/null 2>&1; then launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"; fi
cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug $launcher >/dev/null
for target in $targets; do
    cmake --build "$build" -j "$(nproc)" --target "fuzz_$target"
done

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
status=0
for target in $targets; do
    work="$build/corpus/$target"
    artifacts="$build/artifacts/$target"
    rm -rf "$artifacts"
    mkdir -p "$work" "$artifacts"
    echo "fuzzing $target for $seconds s"
    if ! "$build/fuzz_$target" -max_total_time="$seconds" -max_len=8192 -rss_limit_mb=2048 -timeout=10 \
            -print_final_stats=1 -artifact_prefix="$artifacts/" \
            "$work" "$root/fuzz/corpus/$target" >"$build/$target.log" 2>&1; then
        echo "$target failed: see $build/$target.log"
        mkdir -p "$root/fuzz/crashes/$target"
        for input in "$artifacts"/*; do
            [ -f "$input" ] && cp "$input" "$root/fuzz/crashes/$target/" && echo "kept fuzz/crashes/$target/$(basename "$input")"
        done
        status=1
    fi
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/$target.log" || true
done
exit $status
