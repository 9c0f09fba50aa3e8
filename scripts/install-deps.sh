#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the tool need.
# Does nothing when they are all present.
set -euo pipefail

# clang and its runtimes build the libFuzzer targets; gumbo is the HTML
# sanitiser's parser, uchardet the charset detector of recovery; Qt SQL's
# SQLite and PostgreSQL drivers keep the fetcher's state. The Python package
# builds on pybind11; its tests compare it with feedparser, and pip installs
# it from a virtual environment with Debian's setuptools. Its crawls run on
# Dask distributed; their tests start a PostgreSQL server of their own.
packages=(build-essential cmake pkg-config qtbase5-dev libqt5xml5 zlib1g-dev libgtest-dev libbenchmark-dev clang
    libclang-rt-dev libgumbo-dev libuchardet-dev clang-format libqt5sql5-sqlite libqt5sql5-psql pybind11-dev
    python3-pybind11 python3-dev python3-feedparser python3-pytest python3-setuptools python3-venv python3-dask
    python3-distributed postgresql)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
