#!/bin/sh
# Sets everything up, builds, and runs the host on the bundled example sheet.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j "$(nproc)"
cd "$root/examples"
"$root/build/bin/quorlex-host" list
"$root/build/bin/quorlex-host" check sheet-3000x1500.json
