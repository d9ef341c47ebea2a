#!/bin/sh
# Builds Велтора with its tests and benchmarks, and runs every test.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh test
cmake --preset test >/dev/null
cmake --build --preset test
ctest --preset test
