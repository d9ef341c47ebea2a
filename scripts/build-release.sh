#!/bin/sh
# Installs what building and running Велтора needs (nothing of its tests) and
# builds the release preset into build/release.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh run
cmake --preset release >/dev/null
cmake --build --preset release
