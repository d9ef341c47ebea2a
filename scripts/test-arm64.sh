#!/bin/sh
# Cross-builds Велтора for arm64 into build/arm64 (the program is
# build/arm64/app/veltora) and runs the tests there under qemu-user, which
# ctest starts as qemu-aarch64 -L /usr/aarch64-linux-gnu.
#   ./scripts/test-arm64.sh                 every test
#   ./scripts/test-arm64.sh -R 'regex'      only the tests named (any ctest options)
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh arm64
cmake --preset arm64 >/dev/null
cmake --build --preset arm64
ctest --preset arm64 "$@"
