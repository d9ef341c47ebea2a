#!/bin/sh
# The run command's build, as a user who only wants the program gets it: a
# fresh clone (or, from a source tree without .git such as an unpacked source
# archive, a copy of it without its build folders), the release preset with
# the test tools hidden from CMake, and the built program started until its
# main window shows.
set -eu
src="$(cd "$(dirname "$0")/.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -e "$src/.git" ]; then
  git clone -q "$src" "$work/veltora"
else
  mkdir "$work/veltora"
  tar -C "$src" --anchored --exclude='./build*' --exclude=./tmp -cf - . | tar -C "$work/veltora" -xf -
fi
cd "$work/veltora"
./scripts/install-deps.sh run
# A configure step that reached for a test tool fails here instead of finding it.
cmake --preset release \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
if grep -E '^(GTest|benchmark|Qt6Test|X11|VALGRIND|VELTORA_PYTHON3|CLANG_FORMAT|DESKTOP_FILE_VALIDATE|APPSTREAMCLI)[_:A-Za-z0-9]*=' \
  build/release/CMakeCache.txt; then
  echo "the release configure looked for test tools (above)" >&2
  exit 1
fi
cmake --build --preset release
"$src/tests/smoke/smoke.sh" "$work/veltora/build/release/app/veltora"
echo "release build from a fresh copy of the sources: built, started, main window shown, exit code 0"
