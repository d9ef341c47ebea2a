#!/bin/sh
# Builds the Debian package, installs it with apt into this machine, starts the
# installed program under Xvfb until its main window shows, then removes it.
# usage: package.sh <build dir> <smoke script>
set -eu
build="$1"; smoke="$2"
out="$build/package"
rm -rf "$out"; mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out"
deb=$(realpath "$out"/veltora_*.deb)
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Depends
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "$deb" >/dev/null
trap 'apt-get remove -y -qq veltora >/dev/null 2>&1 || true' EXIT
test -x /usr/bin/veltora
test -f /usr/share/applications/veltora.desktop
test -f /usr/share/icons/hicolor/256x256/apps/veltora.png
test -f /usr/share/metainfo/bg.veltora.veltora.metainfo.xml
"$smoke" /usr/bin/veltora
