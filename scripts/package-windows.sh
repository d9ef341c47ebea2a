#!/bin/sh
# Packs a cross-built veltora.exe for Windows users:
#
#   scripts/package-windows.sh <veltora.exe> <output folder>
#
# writes into the output folder
#   veltora-<version>-win64.zip   veltora.exe, README.txt and the licences, side by side
#   veltora-<version>-win64.msi   the installer: per machine into Program Files\Велтора,
#                                 a Start-menu shortcut, an entry in Apps & features
#
# <version> is the project's (the project() line of CMakeLists.txt);
# VELTORA_PACKAGE_VERSION overrides it, for testing upgrades between packages.
# Needs wixl and msibuild (msitools), MinGW-w64's strip and cmake.
# The licences beside the program:
#   COPYRIGHT.txt         the program's and its data's (packaging/copyright)
#   COPYRIGHT-Qt.txt      Qt's and that of the code it brings, as Debian lists them
#                         for the qt6-base source that the Qt for Windows is built from
#   COPYRIGHT-DejaVu.txt  the font of the pictures' labels and the printouts
#   LICENSE-LGPL-3.txt    the licence of Qt, linked statically, and the GPL
#   LICENSE-GPL-3.txt     it builds on
set -eu
if [ $# -ne 2 ]; then
  echo "usage: $0 <veltora.exe> <output folder>" >&2
  exit 2
fi
exe=$1
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)

if [ "$(head -c 2 "$exe" 2>/dev/null)" != MZ ]; then
  echo "package-windows.sh: $exe is not a Windows program" >&2
  exit 1
fi
for tool in wixl msibuild cmake x86_64-w64-mingw32-strip; do
  command -v "$tool" >/dev/null || {
    echo "package-windows.sh: $tool is missing (scripts/install-deps.sh windows)" >&2
    exit 1
  }
done

version=${VELTORA_PACKAGE_VERSION:-$(sed -n 's/^project(veltora VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")}
# Windows Installer compares major.minor.build: at most 255.255.65535.
if ! echo "$version" | grep -Eq '^[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,5}$'; then
  echo "package-windows.sh: version '$version' is not major.minor.build" >&2
  exit 1
fi
name=veltora-$version-win64

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT INT TERM

# Texts for Windows: UTF-8 with a byte order mark (which Notepad before
# Windows 10 needs to see UTF-8) and CRLF line ends.
text() {
  if [ ! -f "$1" ]; then
    echo "package-windows.sh: $1 is missing" >&2
    exit 1
  fi
  { printf '\357\273\277'; sed 's/\r*$/\r/' "$1"; } >"$stage/$2"
}
# The program without its symbols and debugging sections, as in the Debian
# package: it runs the same, in half the size.
x86_64-w64-mingw32-strip -o "$stage/veltora.exe" "$exe"
text "$root/README.md" README.txt
text "$root/packaging/copyright" COPYRIGHT.txt
text /usr/share/doc/libqt6core6/copyright COPYRIGHT-Qt.txt
text /usr/share/doc/fonts-dejavu-core/copyright COPYRIGHT-DejaVu.txt
text /usr/share/common-licenses/LGPL-3 LICENSE-LGPL-3.txt
text /usr/share/common-licenses/GPL-3 LICENSE-GPL-3.txt
files="veltora.exe README.txt COPYRIGHT.txt COPYRIGHT-Qt.txt COPYRIGHT-DejaVu.txt
  LICENSE-LGPL-3.txt LICENSE-GPL-3.txt"

# The zip: the files at its top, all with the time of the source (the last
# commit, or SOURCE_DATE_EPOCH), so the same input gives the same zip.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}
for f in $files; do touch -d "@$epoch" "$stage/$f"; done
rm -f "$out/$name.zip"
(cd "$stage" && cmake -E tar cf "$out/$name.zip" --format=zip -- $files)

# The installer. wixl stores the tables' strings in the code page of the
# language it is told (WINDOWS_LANGUAGE; the C locale would lose the Cyrillic
# names) and marks the database language-neutral; msibuild then marks it
# Cyrillic (1251), so that Windows reads the names right whatever its own
# code page. wixl 0.101's MajorUpgrade knows no AllowSameVersionUpgrades:
# its row for older versions is replaced by one that takes in the same
# version, so that a new build of a version replaces the installed one
# instead of being installed beside it.
cp "$root/assets/icons/veltora.ico" "$stage/"
sed "s/@VERSION@/$version/g" "$root/packaging/windows/veltora.wxs.in" >"$stage/veltora.wxs"
printf '\r\n\r\n1251\t_ForceCodepage\r\n' >"$stage/_ForceCodepage.idt"
upgrade_code=$(sed -n 's/.*UpgradeCode="\([0-9A-F-]*\)".*/\1/p' "$stage/veltora.wxs")
rm -f "$out/$name.msi"
(cd "$stage" &&
  WINDOWS_LANGUAGE="bg" wixl -a x64 -o "$out/$name.msi" veltora.wxs &&
  WINDOWS_LANGUAGE="bg" msibuild "$out/$name.msi" -i _ForceCodepage.idt \
    -q "DELETE FROM \`Upgrade\` WHERE \`ActionProperty\` = 'WIX_UPGRADE_DETECTED'" \
    -q "INSERT INTO \`Upgrade\` (\`UpgradeCode\`, \`VersionMax\`, \`Attributes\`, \`ActionProperty\`)
        VALUES ('{$upgrade_code}', '$version', 513, 'WIX_UPGRADE_DETECTED')") || {
  rm -f "$out/$name.msi"
  echo "package-windows.sh: building the installer failed" >&2
  exit 1
}
echo "$out/$name.zip"
echo "$out/$name.msi"
