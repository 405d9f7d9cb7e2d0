#!/bin/sh
# Drawing to program, side by side with dxf2gcode (Debian package dxf2gcode,
# run headless; not a project dependency: without it the comparison is
# skipped with a note). See cam_compare.py for what is compared and checked.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target quorlex-host >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "== drawing to program: quorlex-host cam and dxf2gcode, same drawings"
/usr/bin/python3 "$root/bench/cam_compare.py" "$build/bin/quorlex-host" "$work" "${CAM_BENCH_RUNS:-3}"
