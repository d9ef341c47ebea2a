#!/bin/sh
# CI's Windows step: the Windows program, cross-built with the machine's Qt for
# Windows (built once into /var/cache/veltora when missing), and tested under
# Wine:
#  - the core tests, Windows programs run by ctest through Wine;
#  - veltora.exe, as unpacked from the zip, under Wine on Xvfb, as the
#    unprivileged user in a sandbox, against the Linux program of the test
#    build (tests/windows/wine_program.py);
#  - the .msi installed and removed with Wine's msiexec (tests/windows/msi_install.py);
#  - the start-up of veltora.exe against a bare Qt Widgets .exe of the same Qt.
# Debian's Python (/usr/bin/python3) runs the checks: xlrd and olefile are its packages.
# Expects the Linux test build (build/test) that scripts/test.sh made; builds
# the parts of it that it uses when they are missing.
set -eu
cd "$(dirname "$0")/.."
# The program and its packages (build/windows/veltora-*-win64.zip, .msi), then the tests.
./scripts/build-windows.sh
VELTORA_WINDOWS_QT=$(./scripts/windows-qt.sh --path)
export VELTORA_WINDOWS_QT
cmake --build --preset windows

# Wine's own folder for the core tests, inside the build folder.
export WINEPREFIX="$PWD/build/windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
# Tahoma, as a real Windows has it (Wine's own fonts are not in a new prefix's Fonts).
cp /usr/share/wine/fonts/tahoma*.ttf /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
ctest --preset windows

cmake --preset test >/dev/null
cmake --build --preset test --target veltora x11_peek
# The program as a user gets it: the zip unpacked into a folder of its own.
rm -rf build/windows/unpacked
unzip -q build/windows/veltora-*-win64.zip -d build/windows/unpacked
/usr/bin/python3 tests/windows/wine_program.py build/windows/unpacked/veltora.exe build/test/app/veltora \
  build/test/tests/x11/x11_peek build/windows/wine-program
/usr/bin/python3 tests/windows/msi_install.py build/windows/veltora-*-win64.msi

# Start-up under Wine, on an X server of its own, with a Wine server started for it.
wineserver -k 2>/dev/null || true
xvfb-run -a -s "-screen 0 1280x1024x24" bench/startup/startup.sh build/windows 10 wine
wineserver -k 2>/dev/null || true
