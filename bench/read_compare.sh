#!/bin/sh
# Reads one generated million-line incremental EIA program with our reader and,
# side by side, with two established G-code interpreters when they are there:
# the npm package gcode-toolpath (installed by this script into
# build-bench/npm) and LinuxCNC's standalone interpreter rs274 (Debian package
# linuxcnc-uspace, fed a copy with a feed word and without the compensation
# and torch codes it rejects). Neither is a project dependency: a missing one
# is skipped with a note. Prints lines per second and peak memory for each.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target bench_read_speed >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== our reader (kerfgen readProgram)"
"$build/bin/bench_read_speed" "$work"
lines=$(wc -l < "$work/eia.nc")

# Prints "<name> <motions> motions, <seconds> s, <lines/s> lines/s, <MiB> MiB peak".
report() {
    awk -v name="$1" -v motions="$2" -v lines="$lines" -v seconds="$3" -v kib="$4" \
        'BEGIN { printf "%-14s %8d motions %8.3f s %12.0f lines/s %8.1f MiB peak\n",
                 name, motions, seconds, lines / seconds, kib / 1024 }'
}

echo "== established interpreters, same EIA program ($lines lines)"
npm_dir="$build/npm"
if [ ! -d "$npm_dir/node_modules/gcode-toolpath" ] && command -v npm >/dev/null; then
    mkdir -p "$npm_dir"
    npm install --silent --no-audit --no-fund --prefix "$npm_dir" gcode-toolpath >/dev/null 2>&1 || true
fi
if [ -d "$npm_dir/node_modules/gcode-toolpath" ]; then
    NODE_PATH="$npm_dir/node_modules" /usr/bin/time -f "%M" -o "$work/node.mem" \
        node "$root/bench/gcode_toolpath_count.js" "$work/eia.nc" > "$work/node.out"
    report gcode-toolpath "$(awk '{print $2}' "$work/node.out")" "$(awk '{print $4}' "$work/node.out")" \
        "$(cat "$work/node.mem")"
else
    echo "gcode-toolpath: skipped (npm package not available)"
fi

if command -v rs274 >/dev/null; then
    start=$(date +%s.%N)
    /usr/bin/time -f "%M" -o "$work/rs274.mem" rs274 -g "$work/eia-interpreters.ngc" "$work/rs274.out" \
        < /dev/null > /dev/null 2>&1 || true
    end=$(date +%s.%N)
    motions=$(grep -cE 'STRAIGHT_FEED|STRAIGHT_TRAVERSE|ARC_FEED' "$work/rs274.out" || true)
    report rs274 "$motions" "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')" "$(cat "$work/rs274.mem")"
else
    echo "rs274: skipped (install the Debian package linuxcnc-uspace to compare)"
fi
