#!/bin/sh
# Cross-builds Велтора for arm64 into build/arm64 (the program is
# build/arm64/app/veltora) and checks it under qemu-user (qemu-aarch64, as
# cmake/aarch64-linux-gnu.cmake runs the arm64 programs):
#  1. the logic tests, those labelled core, and the host's Python check of the
#     wind and snow cells they write (windsnow_towns_python);
#  2. the arm64 program on Xvfb: its wall table copied with Ctrl+A, Ctrl+C must
#     equal the x86-64 program's (tests/x11/arm64_program.py; the x86-64
#     program of build/test, or of build/release when there is no build/test).
# Only the programs these need are built.
#   ./scripts/test-arm64.sh                 the core tests, then the program
#   ./scripts/test-arm64.sh -R 'regex'      other tests instead (any ctest selection), then the program
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh arm64
cmake --preset arm64 >/dev/null
if [ $# -eq 0 ]; then
  set -- -L core
  core=yes
else
  core=no
fi
# The tests chosen, with the fixtures they need, and the build outputs their commands run.
plan=$(python3 - "$core" "$@" <<'PY'
import json, os, subprocess, sys
core, selection = sys.argv[1] == "yes", sys.argv[2:]
def tests(*selection):
    out = subprocess.run(["ctest", "--preset", "arm64", "--show-only=json-v1", *selection],
                         check=True, capture_output=True, text=True).stdout
    return json.loads(out)["tests"]
chosen = tests(*selection)
if core and not chosen:
    sys.exit("no test is labelled core")
if core:
    chosen += tests("-R", "^windsnow_towns_python$")
ninja = subprocess.run(["ninja", "-C", "build/arm64", "-t", "targets", "all"],
                       check=True, capture_output=True, text=True).stdout
outputs = {line.rsplit(": ", 1)[0] for line in ninja.splitlines()}
targets = {"app/veltora"}
for test in chosen:
    for arg in test.get("command", []):
        if os.path.isabs(arg) and os.path.relpath(arg, "build/arm64") in outputs:
            targets.add(os.path.relpath(arg, "build/arm64"))
print(" ".join(sorted(targets)))
print("|".join(sorted({t["name"] for t in chosen})))
PY
)
cmake --build --preset arm64 --target $(echo "$plan" | sed -n 1p)
ctest --preset arm64 -R "^($(echo "$plan" | sed -n 2p))\$"

# The x86-64 program the arm64 one is compared with.
if [ -f build/test/CMakeCache.txt ]; then
  host=test
else
  host=release
  cmake --preset release >/dev/null
fi
cmake --build --preset "$host" --target veltora
python3 tests/x11/arm64_program.py build/arm64/app/veltora "build/$host/app/veltora" build/arm64/arm64-program
