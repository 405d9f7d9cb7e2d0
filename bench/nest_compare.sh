#!/bin/sh
# Nesting side by side: our nest (true no-fit polygons, holes filled where
# asked) and Debian's pynest2d given the convex hulls of the same parts.
# Usage: bench/nest_compare.sh [build folder]   (default build-bench)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
hulls=$(mktemp -d)
trap 'rm -rf "$hulls"' EXIT
echo "ours (libnest2d with Minkowski no-fit polygons):"
"$build/bin/bench_nest_sets" --hulls "$hulls"
echo "reference (pynest2d, convex hulls):"
/usr/bin/python3 "$root/bench/nest_pynest2d.py" "$hulls"/set-*.json
