#!/bin/sh
# A longer random session of real X input on the sanitized program than CI's:
#   ./scripts/random-session.sh [SEEDS [EVENTS]]     e.g. ./scripts/random-session.sh 1,2,3,4,5 10000
# Builds the sanitized program (the asan preset) if needed and runs
# tests/x11/random_session.py with those seeds, one after the other, as the
# unprivileged user nobody in a sandbox; run it as root. The output folder is
# build/asan/random-session (each seed's error output is kept there).
set -eu
cd "$(dirname "$0")/.."
seeds="${1:-1,2,3,4,5}"
events="${2:-10000}"
./scripts/install-deps.sh test
cmake --preset asan >/dev/null
cmake --build --preset asan --target veltora x11_peek
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
exec python3 tests/x11/random_session.py build/asan/app/veltora build/asan/tests/x11/x11_peek \
  build/asan/random-session --seeds "$seeds" --events "$events"
