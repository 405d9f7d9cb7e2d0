#!/bin/sh
# Sets everything up, builds what the demo needs (the host, the plug-ins, the
# translations and the updater; no tests or benchmarks) and runs the host on
# the bundled example sheet.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j "$(nproc)" --target quorlex-host updater
cd "$root/examples"
# Writes the sheet's program (run from examples/, where GCodeType.xml lives)
# and shows the counters the plug-in reports.
"$root/build/bin/quorlex-host" write sheet-3000x1500.json "$root/build/sheet-3000x1500.nc"
# Reads the program back and draws it (build/sheet-3000x1500.nc.svg, .png).
"$root/build/bin/quorlex-host" read "$root/build/sheet-3000x1500.nc" --job sheet-3000x1500.json
