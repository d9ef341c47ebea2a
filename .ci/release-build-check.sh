#!/bin/sh
# The run command's build, as a user who only wants the program gets it: a
# fresh clone, the release preset with the test tools hidden from CMake, and
# the built program started until its main window shows.
set -eu
src="$(cd "$(dirname "$0")/.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone -q "$src" "$work/veltora"
cd "$work/veltora"
./scripts/install-deps.sh run
# A configure step that reached for a test tool fails here instead of finding it.
cmake --preset release \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON >/dev/null
if grep -E '^(GTest|benchmark|VALGRIND|VELTORA_PYTHON3|DESKTOP_FILE_VALIDATE|APPSTREAMCLI)[_:A-Za-z]*=' build/release/CMakeCache.txt; then
  echo "the release configure looked for test tools (above)" >&2
  exit 1
fi
cmake --build --preset release
"$src/tests/smoke/smoke.sh" "$work/veltora/build/release/app/veltora"
echo "release build from a fresh clone: built, started, main window shown, exit code 0"
