#!/bin/sh
# Installs what building, running and testing Велтора needs on Debian 12 (run as root).
set -eu
export DEBIAN_FRONTEND=noninteractive
packages="g++ cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  fonts-wine fonts-dejavu-core"
test_packages="libgtest-dev libbenchmark-dev xvfb xauth xdotool
  libxcb1-dev x11-utils python3 python3-xlrd python3-olefile desktop-file-utils appstream valgrind lintian clang-format
  poppler-utils xclip"
# What cpack needs to make the Debian package from a release build.
package_packages="dpkg-dev file"
# Cross-building for arm64 and running it under qemu-user (scripts/test-arm64.sh).
arm64_packages="crossbuild-essential-arm64 qemu-user
  qt6-base-dev:arm64 libgtest-dev:arm64"
case "${1:-run}" in
  run)     want="$packages" ;;
  package) want="$packages $package_packages" ;;
  test)    want="$packages $package_packages $test_packages" ;;
  arm64)
    want="$packages $package_packages $test_packages $arm64_packages"
    dpkg --print-foreign-architectures | grep -qx arm64 || dpkg --add-architecture arm64 ;;
  *) echo "usage: $0 [run|package|test|arm64]" >&2; exit 2 ;;
esac
missing=""
for p in $want; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
need_office=""
if [ "${1:-run}" != run ]; then
  for p in libreoffice-calc-nogui libreoffice-writer-nogui; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need_office="$need_office $p"
  done
fi
if [ -n "$missing" ] || [ -n "$need_office" ]; then
  apt-get update -qq
  [ -z "$missing" ] || apt-get install -y -qq $missing
  # LibreOffice reads the exported workbooks (Calc) and the copied HTML tables (Writer) back in
  # the tests; without its recommends it is much smaller.
  [ -z "$need_office" ] || apt-get install -y -qq --no-install-recommends $need_office
fi
