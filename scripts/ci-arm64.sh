#!/bin/sh
# CI's arm64 step: the number and table tests of the arm64 cross-build, run
# under qemu-user (the software extended type there; the x86-64 run checks it
# bit for bit against the hardware), then the arm64 program under qemu-user on
# Xvfb, whose copied wall table must equal the x86-64 program's of the test
# build (tests/x11/arm64_program.py). Builds only what these need.
set -eu
cd "$(dirname "$0")/.."
tests="test_number test_soft_extended test_wall_table test_slab_window test_windsnow_table fuzz_number_replay"
./scripts/install-deps.sh arm64
cmake --preset arm64 >/dev/null
cmake --build --preset arm64 --target veltora $tests
# windsnow_towns_python: the host's Python checks the cells test_windsnow_table wrote.
ctest --preset arm64 -R "^($(echo $tests windsnow_towns_python | tr ' ' '|'))\$"
cmake --preset test >/dev/null
cmake --build --preset test --target veltora
python3 tests/x11/arm64_program.py build/arm64/app/veltora build/test/app/veltora build/arm64/arm64-program
