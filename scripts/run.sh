#!/bin/sh
# Builds a release build of Велтора and starts it.
set -eu
cd "$(dirname "$0")/.."
./scripts/build-release.sh
exec ./build/release/app/veltora
