#!/bin/sh
# Refreshes the screenshots in docs/: builds the screenshot program and runs it
# on Xvfb, one picture a window (the maps window once a page).
# usage: tools/make-screenshots.sh [build dir]   (default build/test, made with the test preset)
set -eu
cd "$(dirname "$0")/.."
build="${1:-build/test}"
[ -d "$build" ] || cmake --preset test >/dev/null
cmake --build "$build" --target screenshot_windows
tests/screens/screenshots.sh "$build/tests/screens/screenshot_windows" docs
