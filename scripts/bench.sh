#!/bin/sh
# Builds an optimised tree and runs the benchmarks. Speed and memory targets
# are checked here, never in the test suite.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build-bench" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build-bench" -j "$(nproc)"
"$root/build-bench/bin/bench_write_speed"
"$root/build-bench/bin/bench_read_speed"
"$root/bench/cam_compare.sh"
"$root/bench/nest_compare.sh"
