#!/bin/sh
# The Qt for Windows that veltora.exe is linked with: Debian's source of
# qt6-base, cross-built statically with MinGW-w64, cut to what the program
# uses. Built once per machine into a cache outside the source tree and reused
# by every later build, session and CI run:
#
#   /var/cache/veltora/qt-<version>-mingw64-<key>
#
# <key> is a hash of the Qt version, the source package's version, the
# toolchain file and the whole configure line, so a change of any of them
# builds a new cache beside the old one. The build goes into a temporary
# folder that is renamed into place only when complete: an interrupted build
# never passes for a finished one, and the next run starts it again.
#
#   scripts/windows-qt.sh          build the cache if it is missing; print its path
#   scripts/windows-qt.sh --path   print the path the cache has or would have
#
# Needs what `scripts/install-deps.sh windows` installs (it calls this script).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${VELTORA_CACHE:-/var/cache/veltora}
toolchain=$root/cmake/x86_64-w64-mingw32.cmake

# Debian's source of qt6-base, fetched once into the cache folder.
src_version=$(apt-cache showsrc qt6-base 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n 1)
if [ -z "$src_version" ]; then
  echo "windows-qt.sh: no deb-src entry for qt6-base (run scripts/install-deps.sh windows)" >&2
  exit 1
fi
qt_version=${src_version%%+*}
qt_version=${qt_version%%-*}

# Only qtbase's Core, Gui, Widgets and Print Support, static, and without the
# modules, widgets, image formats and services the program never touches.
# Kept on purpose: PNG and JPEG (the pictures and the wind map), style sheets
# (the red frame of a wrong input), accessibility (screen readers), the
# Windows styles, the file, print and print preview dialogs, the clipboard's
# HTML, the translator, desktop services (the map links), PDF.
# XPM stays: drag and drop needs it, and this Qt's QApplication does not
# compile without drag and drop. OpenGL stays: this Qt's Windows platform
# plugin does not compile without it (it loads opengl32.dll only when asked).
# The date and calendar widgets stay: the print dialog, and with it the print
# preview, needs them.
# Off for this source: tablet events (Debian's repacked source has no
# 3rdparty/wintab), Direct2D 1.1 (MinGW's headers lack it), zstd (no Windows
# library; our rcc runs are told --no-zstd to match).
features_off="sql network dbus vulkan testlib concurrent xml
  tabletevent direct2d1_1 zstd
  sessionmanager systemtrayicon
  dial lcdnumber mdiarea fontdialog colordialog
  wizard undocommand undostack undogroup undoview keysequenceedit
  syntaxhighlighter textodfwriter
  imageformat_ppm imageformat_xbm gif ico movie
  style-fusion"
configure_args="-DBUILD_SHARED_LIBS=OFF -DCMAKE_BUILD_TYPE=Release
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_pkg_config=OFF
  -DFEATURE_direct2d=ON -DFEATURE_png=ON -DFEATURE_jpeg=ON"
for f in $features_off; do
  configure_args="$configure_args -DFEATURE_$(echo "$f" | tr - _)=OFF"
done
key=$( { echo "$qt_version $src_version"; cat "$toolchain"; echo "$configure_args"; } \
       | sha256sum | cut -c1-12)
prefix=$cache/qt-$qt_version-mingw64-$key

if [ "${1:-}" = --path ]; then
  echo "$prefix"
  exit 0
fi
if [ -f "$prefix/lib/cmake/Qt6/qt.toolchain.cmake" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
# One build at a time: a second caller waits for the first, then finds the cache.
exec 9>"$cache/qt-$key.lock"
flock 9
if [ -f "$prefix/lib/cmake/Qt6/qt.toolchain.cmake" ]; then
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d "$cache/.qt-$key-build.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
# A failed build leaves its logs here, for the next look.
failed() {
  cp "$work/$1" "$cache/qt-$key-failed-$1" 2>/dev/null || true
  grep -m 20 -E 'error:|FAILED:|CMake Error' "$work/$1" >&2 || tail -n 40 "$work/$1" >&2
  echo "windows-qt.sh: failed; the log is $cache/qt-$key-failed-$1" >&2
  exit 1
}
start=$(date +%s)
echo "windows-qt.sh: building Qt $qt_version ($src_version) for Windows into $prefix" >&2
(cd "$work" && apt-get source -qq qt6-base="$src_version" >/dev/null)
srcdir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
# The finished tree is installed into a folder beside the final one, then renamed.
stage=$work/install
cmake -G Ninja -S "$srcdir" -B "$work/build" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DCMAKE_STAGING_PREFIX="$stage" \
  $configure_args >"$work/configure.log" 2>&1 || failed configure.log
steps=$(ninja -C "$work/build" -n | grep -c '^\[' || true)
echo "windows-qt.sh: $steps build steps" >&2
# -k 0: a failure shows every file that fails, not just the first.
nice ninja -k 0 -C "$work/build" >"$work/build.log" 2>&1 || failed build.log
ninja -C "$work/build" install >"$work/install.log" 2>&1 || failed install.log
echo "$qt_version $src_version $steps steps $(( $(date +%s) - start )) s" >"$stage/veltora-build-info"
mv "$stage" "$prefix"
echo "windows-qt.sh: done in $(( $(date +%s) - start )) s" >&2
echo "$prefix"
