"""The splash picture, the About window's masonry picture and the logo."""

import math
import re
from pathlib import Path

from .draw import Canvas, rgba
from .buttons import mark_canvas
from .masonry import jitter, wall

NAME = "Велтора"


def shown_version():
    """"v.2.6": the major and minor of the version set in the top CMakeLists.txt."""
    cmake = (Path(__file__).resolve().parents[2] / "CMakeLists.txt").read_text(encoding="utf-8")
    major, minor = re.search(r"project\(veltora VERSION (\d+)\.(\d+)", cmake).groups()
    return f"v.{major}.{minor}"


VERSION = shown_version()
NAME_COLOUR = "#7a2e1c"
CONCRETE = "#a7abb0"


def stepped_spans(left, right_top, step, courses, right_max):
    """Course extents of a wall racked back on its right end: each course lower down
    reaches `step` further, up to right_max."""
    return [(left, min(right_top + r * step, right_max)) for r in range(courses)]


def concrete(c, box, seed):
    """A concrete member: grey with a lighter top edge and a sprinkle of aggregate."""
    x0, y0, x1, y1 = box
    c.rect(box, fill=rgba(CONCRETE))
    c.rect((x0, y0, x1, y0 + 2), fill=rgba("#c3c6ca"))
    c.rect((x0, y1 - 1.5, x1, y1), fill=rgba("#85898e"))
    n = int((x1 - x0) * (y1 - y0) / 30)
    for i in range(n):
        x = x0 + 2 + jitter(seed, i, 1) * (x1 - x0 - 4)
        y = y0 + 3 + jitter(seed, i, 2) * (y1 - y0 - 6)
        r = 0.5 + jitter(seed, i, 3) * 0.8
        c.ellipse((x - r, y - r, x + r, y + r), fill=rgba("#8d9196" if i % 2 else "#bfc2c6"))


def splash():
    w, h = 240, 370
    c = Canvas(w, h, scale=4, background=rgba("#ffffff"))
    # Ground shadow, then a wall racked back on its right end, with a concrete beam laid on
    # its finished left end.
    c.ellipse((14, 222, 226, 236), fill=rgba("#e4e4e4"))
    courses, ch = 12, 13.5
    top = 66
    # Each course reaches half a brick further than the one above, ending on a whole brick.
    spans = stepped_spans(22, 22 + 3 * 44, 22, courses, 218)
    wall(c, 22, top, spans, ch, 44, 2.6, seed=3)
    concrete(c, (18, top - 16, 22 + 3 * 44 + 4, top), seed=5)
    # The name and the version.
    c.text((w / 2, 262), NAME, 40, rgba(NAME_COLOUR), bold=True, anchor="mm")
    c.rect((70, 288, 170, 290), fill=rgba("#c2633f"))
    c.text((w / 2, 310), VERSION, 17, rgba("#5a5a5a"), anchor="mm")
    return c.result().convert("RGB")


def trowel(c, tip, angle_deg, length=96, width=48, handle=66):
    """A brick trowel lying in the picture's plane, its point at `tip`."""
    a = math.radians(angle_deg)
    ux, uy = math.cos(a), math.sin(a)          # along the blade, from the point to the heel
    vx, vy = -uy, ux

    def at(s, t):
        return (tip[0] + s * ux + t * vx, tip[1] + s * uy + t * vy)

    blade = [at(0, 0), at(length * 0.82, -width / 2), at(length * 0.97, -width * 0.38),
             at(length, -width * 0.18), at(length, width * 0.18),
             at(length * 0.97, width * 0.38), at(length * 0.82, width / 2)]
    c.polygon([(x + 2, y + 3) for x, y in blade], fill=rgba("#000000", 40))   # soft shadow
    c.polygon(blade, fill=rgba("#b7bec6"))
    # Lighter half, as if lit from above.
    c.polygon([at(0, 0), at(length * 0.82, -width / 2), at(length * 0.97, -width * 0.38),
               at(length, -width * 0.18), at(length, 0)], fill=rgba("#d9dee3"))
    c.polygon(blade, outline=rgba("#59626c"), width=1.4)
    c.line([at(length * 0.12, 0), at(length * 0.98, 0)], rgba("#8a939d"), 1.0)
    # The shank (frog) and the wooden handle with a metal ferrule.
    c.line([at(length * 0.9, 0), at(length + 16, 0)], rgba("#50575f"), 5)
    c.line([at(length + 14, 0), at(length + 22, 0)], rgba("#9c8a5a"), 11, round_caps=False)
    c.line([at(length + 22, 0), at(length + handle, 0)], rgba("#8a5630"), 12.5)
    c.line([at(length + 24, -2.5), at(length + handle - 4, -2.5)], rgba("#b07a48"), 3)


def about_masonry():
    w, h = 250, 188
    c = Canvas(w, h, scale=4)
    # The program shows this picture moved 7 px left and 8 px up, so nothing matters there.
    courses, ch = 7, 16
    top = h - courses * ch
    spans = stepped_spans(0, 3 * 48, 24, courses, 250)
    wall(c, 0, top, spans, ch, 48, 3, seed=11)
    # A bed of fresh mortar on the top course, where the trowel has just spread it.
    c.polygon([(30, top + 1), (34, top - 5), (56, top - 8), (86, top - 7), (110, top - 4),
               (118, top + 1)], fill=rgba("#d9d0c1"))
    c.line([(40, top - 4), (58, top - 6.5), (84, top - 5.5), (104, top - 3)], rgba("#c2b7a5"), 1.2)
    trowel(c, (102, top - 11), -21, length=90, width=46, handle=56)
    return c.result()


def about_logo():
    w, h = 195, 122
    c = Canvas(w, h, scale=4)
    mark_h, mark_w = 60, 92
    c.paste(mark_canvas(c, (w - mark_w) // 2, 4, mark_h, mark_w))
    c.text((w / 2, 95), NAME, 30, rgba(NAME_COLOUR), bold=True, anchor="mm")
    c.rect((w / 2 - 46, 113, w / 2 + 46, 115), fill=rgba("#c2633f"))
    return c.result()
