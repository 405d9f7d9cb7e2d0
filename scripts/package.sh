#!/bin/sh
# Sets up, makes an optimised build of what the packages hold and the Debian
# packages from it: build-package/packages/quorlex-nc_<version>_amd64.deb and
# quorlex-upgrade-server_<version>_amd64.deb. Extra arguments go to CMake's
# configuration (for instance the upgrade server's key and address, see the
# README).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build-package" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$root/build-package" -j "$(nproc)" --target deb
ls -l "$root"/build-package/packages/*.deb
