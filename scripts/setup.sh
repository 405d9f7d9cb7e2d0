#!/bin/sh
# Installs what the build, the tests and the demo need on Debian 12, skipping
# packages that are already there. Run as root (or with sudo available).
set -eu

PACKAGES="
cmake make g++ pkg-config
qtbase5-dev qtbase5-dev-tools libqt5svg5-dev
qttools5-dev qttools5-dev-tools
dpkg-dev file bash-completion
libcrypto++-dev libdouble-conversion-dev
clang libclang-rt-14-dev
libcpp-httplib-dev curl
libdxflib-dev
fonts-wqy-microhei
libnest2d-dev libpolyclipping-dev libnlopt-cxx-dev libboost-dev
"

missing=""
for package in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done

if [ -n "$missing" ]; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    echo "Installing:$missing"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi
