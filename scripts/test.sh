#!/bin/sh
# Sets everything up, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs the whole test suite.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# QUORLEX_WERROR=ON (as CI sets it) makes every compiler warning an error.
cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DQUORLEX_SANITIZE=ON \
    -DQUORLEX_WERROR="${QUORLEX_WERROR:-OFF}" >/dev/null
cmake --build "$root/build-sanitize" -j "$(nproc)"
# The Debian packages of this build, for the test that unpacks and runs them.
cmake --build "$root/build-sanitize" --target deb >/dev/null
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$root/build-sanitize"
ctest --output-on-failure -j "$(nproc)"
