#!/bin/sh
# CI's arm64 step: the number and table tests of the arm64 cross-build, run
# under qemu-user (the software extended type there; the x86-64 run checks it
# bit for bit against the hardware).
set -eu
cd "$(dirname "$0")/.."
exec ./scripts/test-arm64.sh -R '^(test_number|test_soft_extended|test_wall_table|test_slab_window|fuzz_number_replay)$'
