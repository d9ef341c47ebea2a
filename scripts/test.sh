#!/bin/sh
# Builds Велтора with its tests and benchmarks and runs every test; then builds
# the tests again with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# them once more.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh test
cmake --preset test >/dev/null
cmake --build --preset test
ctest --preset test
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan
