#!/bin/sh
# Builds the reader fuzz targets with clang's libFuzzer and runs each for a
# bounded time (FUZZ_SECONDS, default 60) on the corpus kept in fuzz/corpus.
# New inputs found on the way go to build-fuzz/corpus, not into the
# repository; a crash leaves its input in build-fuzz/artifacts and fails.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds="${FUZZ_SECONDS:-60}"

cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_eia fuzz_essi fuzz_gen

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p "$build/artifacts"
status=0
for reader in eia essi gen; do
    work="$build/corpus/$reader"
    mkdir -p "$work"
    echo "fuzzing the $reader reader for $seconds s"
    if ! "$build/fuzz_$reader" -max_total_time="$seconds" -max_len=8192 -rss_limit_mb=2048 -timeout=10 \
            -print_final_stats=1 -artifact_prefix="$build/artifacts/$reader-" \
            "$work" "$root/fuzz/corpus/$reader" >"$build/$reader.log" 2>&1; then
        echo "the $reader reader failed: see $build/$reader.log"
        status=1
    fi
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/$reader.log" || true
done
exit $status
