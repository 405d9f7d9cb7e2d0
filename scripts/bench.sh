#!/bin/sh
# Builds an optimised tree and runs every benchmark in bench/: each program
# bench_* that no script of bench/ drives, then each script. Speed and memory
# targets are checked here, never in the test suite; every benchmark prints
# its figures beside a reference doing the same work in the same run.
# usage: scripts/bench.sh [name ...]   (only the benchmarks whose name holds one)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)"

wanted() {
    [ $# -eq 1 ] && return 0
    name=$1
    shift
    for pattern in "$@"; do
        case "$name" in *"$pattern"*) return 0 ;; esac
    done
    return 1
}

for bench in "$build"/bin/bench_*; do
    name=$(basename "$bench")
    grep -q "$name" "$root"/bench/*.sh && continue
    wanted "$name" ${1+"$@"} || continue
    echo "== $name"
    "$bench"
    echo
done
for script in "$root"/bench/*.sh; do
    name=$(basename "$script")
    wanted "$name" ${1+"$@"} || continue
    # The download benchmark ends every running host (the updater does so
    # before it installs): only when asked for by name.
    if [ "$name" = updater-download.sh ] && [ $# -eq 0 ]; then
        echo "== $name: skipped (ends every running host; run scripts/bench.sh updater-download)"
        continue
    fi
    echo "== $name"
    sh "$script" "$build"
    echo
done
