#!/bin/sh
# Builds the Windows program: installs what is missing (the MinGW-w64 cross
# compiler, Wine, wixl, the source of qt6-base), builds the machine's Qt for
# Windows once or reuses it (scripts/windows-qt.sh), cross-builds a static
# veltora.exe and writes into build/windows/:
#   veltora-<version>-win64.zip   the .exe, the README as text and the licences
#   veltora-<version>-win64.msi   the installer (per machine, Program Files)
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh windows
VELTORA_WINDOWS_QT=$(./scripts/windows-qt.sh)
export VELTORA_WINDOWS_QT
# A build folder made with another Qt cache is configured afresh.
fresh=""
if [ -f build/windows/CMakeCache.txt ] &&
   ! grep -q "^CMAKE_TOOLCHAIN_FILE:.*=$VELTORA_WINDOWS_QT/" build/windows/CMakeCache.txt; then
  fresh=--fresh
fi
cmake --preset windows $fresh >/dev/null
cmake --build --preset windows --target veltora
./scripts/package-windows.sh build/windows/app/veltora.exe build/windows
