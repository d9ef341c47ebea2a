"""The Qt resource file that puts every generated picture into the program."""

import os
from xml.sax.saxutils import escape


def qrc_text(paths):
    """A .qrc with prefix "/" listing the paths (relative to the .qrc), sorted, so that
    ":/maps/snow.png" names assets/maps/snow.png."""
    lines = ["<!DOCTYPE RCC>", '<RCC version="1.0">', '  <qresource prefix="/">']
    for p in sorted(paths):
        lines.append(f"    <file>{escape(p)}</file>")
    lines += ["  </qresource>", "</RCC>", ""]
    return "\n".join(lines)


def write_qrc(out_dir, paths):
    with open(os.path.join(out_dir, "assets.qrc"), "w", encoding="utf-8", newline="\n") as f:
        f.write(qrc_text(paths))
