#!/usr/bin/python3
"""Draw every picture of Велтора into assets/ and write assets/assets.qrc.

Run through tools/make-assets.sh, which fetches the country outlines first; see
tools/ASSETS.md. Usage:

    make_assets.py --countries countries-10m.json [--out assets] [--only NAME ...]
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from assetgen import maps, pictures, buttons, qrc  # noqa: E402
from assetgen.data import load_towns  # noqa: E402
from assetgen.draw import density, save_jpeg, save_png  # noqa: E402
from assetgen.topo import Atlas  # noqa: E402


# Every picture and its size in pixels (width, height), as the program's windows expect them.
SIZES = {
    "maps/snow.png": (1207, 758),
    "maps/snow-key.png": (94, 354),
    "maps/seismic.png": (978, 653),
    "maps/seismic-key.png": (152, 365),
    "maps/wind.jpg": (751, 503),
    "splash.png": (240, 370),
    "about-masonry.png": (250, 188),
    "about-logo.png": (195, 122),
    "buttons/exit-24.png": (24, 24),
    "buttons/close-24.png": (24, 24),
    "buttons/about-24.png": (24, 24),
    "buttons/save-32.png": (32, 32),
    "buttons/calculate-32.png": (32, 32),
    "buttons/map-31x21.png": (31, 21),
    "buttons/slab-16.png": (16, 16),
    "buttons/roof-16.png": (16, 16),
    **{f"icons/veltora-{n}.png": (n, n) for n in (16, 32, 48, 64, 128, 256)},
}

# The pictures the program also shows on screens of two device pixels per pixel; each has
# a variant name@2x.ext of twice the size beside it (Qt's naming). The application icon's
# smaller sizes are for the desktop's menus, which take the size they need.
DOUBLE = [rel for rel in SIZES if not rel.startswith("icons/")] + ["icons/veltora-256.png"]


# Read while the program starts (the splash screen, the window icon), so saved for the
# fastest reading: without PNG row filters (see draw.save_png).
UNFILTERED = ("splash.png", "icons/veltora-256.png")


def at2x(rel):
    """"maps/snow.png" -> "maps/snow@2x.png"."""
    stem, ext = os.path.splitext(rel)
    return f"{stem}@2x{ext}"


def twice(make):
    """The drawing function of a picture's 2x variant."""
    def draw():
        with density(2):
            return make()
    return draw


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--countries", required=True, help="countries-10m.json of world-atlas 2")
    ap.add_argument("--out", default=os.path.join(os.path.dirname(HERE), "assets"))
    ap.add_argument("--only", nargs="*", help="draw only the pictures whose path contains one of these")
    args = ap.parse_args()

    towns = load_towns(os.path.join(HERE, "data", "towns.csv"),
                       os.path.join(HERE, "data", "town-values.csv"))
    atlas_cache = {}

    def atlas():
        if "a" not in atlas_cache:
            atlas_cache["a"] = Atlas(args.countries)
        return atlas_cache["a"]

    # The maps take their density as an argument; every other picture is drawn on canvases,
    # which take it from density().
    jobs = [
        ("maps/snow.png", lambda k=1: maps.snow_map(atlas(), towns, k)),
        ("maps/snow-key.png", maps.snow_key),
        ("maps/seismic.png", lambda k=1: maps.seismic_map(atlas(), towns, k)),
        ("maps/seismic-key.png", maps.seismic_key),
        ("maps/wind.jpg", lambda k=1: maps.wind_map(atlas(), towns, k)),
        ("splash.png", pictures.splash),
        ("about-masonry.png", pictures.about_masonry),
        ("about-logo.png", pictures.about_logo),
    ]
    jobs += [(f"buttons/{name}.png", fn) for name, fn in buttons.BUTTONS]
    jobs += [(f"icons/veltora-{n}.png", (lambda n=n: buttons.app_icon(n))) for n in buttons.ICON_SIZES]
    missing = {rel for rel, _ in jobs} ^ set(SIZES)
    if missing:
        sys.exit("make_assets: pictures and sizes disagree: " + ", ".join(sorted(missing)))
    sizes = dict(SIZES)
    for rel, make in list(jobs):
        if rel in DOUBLE:
            double = (lambda make=make: make(2)) if rel.startswith("maps/") else twice(make)
            jobs.append((at2x(rel), double))
            sizes[at2x(rel)] = tuple(2 * v for v in SIZES[rel])

    for rel, make in jobs:
        if args.only and not any(o in rel for o in args.only):
            continue
        img = make()
        if img.size != sizes[rel]:
            sys.exit(f"make_assets: {rel} came out {img.size}, not {sizes[rel]}")
        path = os.path.join(args.out, rel)
        if rel.endswith(".jpg"):
            save_jpeg(img, path, quality=90)
        else:
            save_png(img, path, unfiltered=rel.replace("@2x", "") in UNFILTERED)
        print(f"{rel}  {img.size[0]}x{img.size[1]}")

    if not args.only:
        keep = {rel for rel, _ in jobs}
        for folder, _, files in os.walk(args.out):
            for name in files:
                rel = os.path.relpath(os.path.join(folder, name), args.out).replace(os.sep, "/")
                if name.endswith((".png", ".jpg")) and rel not in keep:
                    os.remove(os.path.join(folder, name))
                    print(f"removed {rel}, which is no longer drawn")
        qrc.write_qrc(args.out, sorted(keep))
        print("assets.qrc")


if __name__ == "__main__":
    main()
