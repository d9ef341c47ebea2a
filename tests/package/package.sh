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
# Debian's own checker: no error and no warning.
lintian --fail-on error,warning "$deb" 2>/dev/null || { echo "lintian: errors or warnings (above)"; exit 1; }
dpkg-deb --field "$deb" Depends | grep -q "qt6-qpa-plugins"
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "$deb" >/dev/null
trap 'apt-get remove -y -qq veltora >/dev/null 2>&1 || true' EXIT
test -x /usr/bin/veltora
test -f /usr/share/applications/veltora.desktop
test -f /usr/share/icons/hicolor/256x256/apps/veltora.png
test -f /usr/share/metainfo/bg.veltora.veltora.metainfo.xml
test -f /usr/share/doc/veltora/copyright
test -f /usr/share/doc/veltora/changelog.gz
zcat /usr/share/man/man1/veltora.1.gz | grep -q "^\.SH NAME"
"$smoke" /usr/bin/veltora
