#!/bin/sh
# Draws every picture of Велтора into assets/ (or the directory given as $1) and writes
# assets/assets.qrc. See tools/ASSETS.md for what is drawn from which data.
#
# Needs, and installs none of them itself:
#   - Python 3 with Pillow        Debian: apt-get install python3-pil
#   - DejaVu Sans fonts            Debian: apt-get install fonts-dejavu-core
#   - npm (Node.js), only for the first run: it fetches the world-atlas package (Natural
#     Earth country borders) into a cache directory outside the repository.
#
# Environment:
#   PYTHON               the Python that has Pillow (default /usr/bin/python3, Debian's)
#   VELTORA_ASSET_CACHE  where world-atlas is kept (default ~/.cache/veltora-assets)
#   VELTORA_FONT_DIR     where DejaVuSans.ttf lives (default /usr/share/fonts/truetype/dejavu)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$(dirname "$here")/assets}
python=${PYTHON:-/usr/bin/python3}
fonts=${VELTORA_FONT_DIR:-/usr/share/fonts/truetype/dejavu}
cache=${VELTORA_ASSET_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/veltora-assets}

# world-atlas 2.0.2; the checksum pins the exact borders the maps are drawn from.
atlas_version=2.0.2
atlas_sha256=3bc6f1d367a9bcec479841bae0e76092f512838411d0cef124e92eec4db45f79

fail() { echo "make-assets: $*" >&2; exit 1; }

"$python" -c 'import PIL' 2>/dev/null ||
    fail "$python has no Pillow (Debian: apt-get install python3-pil, or set PYTHON)"
for f in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
    [ -f "$fonts/$f" ] || fail "no $fonts/$f (Debian: apt-get install fonts-dejavu-core)"
done

countries=$cache/world-atlas-$atlas_version/countries-10m.json
if [ ! -f "$countries" ]; then
    command -v npm >/dev/null || fail "npm is needed once, to fetch world-atlas@$atlas_version"
    mkdir -p "$cache"
    tmp=$(mktemp -d "$cache/fetch.XXXXXX")
    trap 'rm -rf "$tmp"' EXIT
    (cd "$tmp" && npm pack --silent "world-atlas@$atlas_version" >/dev/null)
    tar -xzf "$tmp/world-atlas-$atlas_version.tgz" -C "$tmp" package/countries-10m.json package/LICENSE
    mkdir -p "$cache/world-atlas-$atlas_version"
    mv "$tmp/package/LICENSE" "$tmp/package/countries-10m.json" "$cache/world-atlas-$atlas_version/"
fi
echo "$atlas_sha256  $countries" | sha256sum -c --quiet - ||
    fail "$countries is not the expected world-atlas $atlas_version file; delete it to fetch it again"

# The drawing rules are checked before anything is drawn.
VELTORA_COUNTRIES=$countries "$python" -m unittest discover -s "$here/tests" -q

VELTORA_FONT_DIR=$fonts "$python" "$here/make_assets.py" --countries "$countries" --out "$out"
