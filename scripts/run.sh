#!/bin/sh
# Builds a release build of Велтора and starts it.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh run
cmake --preset release >/dev/null
cmake --build --preset release
exec ./build/release/app/veltora
