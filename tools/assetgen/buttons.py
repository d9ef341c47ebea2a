"""Button pictures and the application icon, drawn for their exact pixel sizes."""

from PIL import ImageChops

from .draw import Canvas, mix, rgb, rgba
from .masonry import MORTAR, wall

SLATE = "#4b5563"
SLATE_LIGHT = "#6b7685"
ICON_SIZES = (16, 32, 48, 64, 128, 256)


def clip_to(layer, shape):
    """Keep only what of a canvas lies inside another canvas's shape."""
    layer.img.putalpha(ImageChops.multiply(layer.img.getchannel("A"), shape.img.getchannel("A")))
    return layer


# --- the mark: a concrete beam laid on a brick wall ------------------------------------------

def mark_geometry(n, width=None):
    """Whole-pixel layout of the mark in an n pixels high box (n wide unless `width` is
    given): margin, beam height, number of courses, course height, joint, brick length,
    top of the beam, corner radius."""
    width = width or n
    if n <= 16:
        return dict(margin=0, beam=4, courses=3, course=4, joint=1, brick=8, top=0, radius=0,
                    width=width)
    margin = max(1, round(n / 32))
    beam = round(n * 0.19)
    courses = 4 if n <= 48 else 5
    joint = max(1, round(n / 36))
    course = (n - 2 * margin - beam) // courses
    brick = 4 * max(2, round(course * 0.6))     # a multiple of 4: half and quarter bricks fall on pixels
    total = beam + courses * course
    return dict(margin=margin, beam=beam, courses=courses, course=course, joint=joint,
                brick=brick, top=(n - total) // 2, radius=0 if n < 48 else round(n / 14),
                width=width)


def draw_mark(c, x, y, n, width=None):
    """Draw the mark, a concrete beam laid on a brick wall, into the box at (x, y) that is
    n pixels high (sharp when x, y are whole pixels)."""
    g = mark_geometry(n, width)
    m, top, r, w = g["margin"], y + g["top"], g["radius"], g["width"]
    inset = 0 if n <= 16 else max(1, round(n / 24))   # the beam overhangs the wall a little
    wl, wr = x + m + inset, x + w - m - inset
    wall_top = top + g["beam"]
    wall_bottom = wall_top + g["courses"] * g["course"]
    layer = c.blank()
    layer.rect((wl, wall_top, wr, wall_bottom), fill=rgba(MORTAR))
    wall(layer, wl - g["brick"] // 4 if n > 16 else wl, wall_top, [(wl, wr)] * g["courses"],
         g["course"], g["brick"], g["joint"], seed=n, mortar=None, relief=n >= 48,
         vary=n >= 32, pixel=True)
    if n <= 16:
        # At 16 px the last course needs no joint below it: the wall ends there.
        layer.rect((wl, wall_bottom - 1, wr, wall_bottom), fill=rgba("#b04f35"))
    shape = c.blank()
    if r:
        shape.rounded((wl, wall_top - r, wr, wall_bottom), r, fill=rgba("#ffffff"))
    else:
        shape.rect((wl, wall_top, wr, wall_bottom), fill=rgba("#ffffff"))
    c.paste(clip_to(layer, shape))
    beam = (x + m, top, x + w - m, wall_top)
    rb = r * 0.6 if r else 0
    if r:
        c.rounded(beam, rb, fill=rgba(SLATE))
    else:
        c.rect(beam, fill=rgba(SLATE))
    hl = max(1, round(g["beam"] * 0.22))
    c.rect((beam[0] + rb, top, beam[2] - rb, top + hl), fill=rgba(SLATE_LIGHT))


def mark_canvas(like, x, y, n, mark_width=None):
    """The mark on an empty canvas of the size and scale of `like`."""
    c = like.blank()
    draw_mark(c, x, y, n, mark_width)
    return c


def app_icon(n):
    c = Canvas(n, n, scale=8)
    draw_mark(c, 0, 0, n)
    return c.result()


# --- round signs ---------------------------------------------------------------------------

def round_sign(c, n, colour, rim):
    """A filled circle with a soft highlight, inset by one pixel."""
    body = rgb(colour)
    c.ellipse((1, 1, n - 1, n - 1), fill=rim + (255,) if isinstance(rim, tuple) else rgba(rim))
    c.ellipse((2, 2, n - 2, n - 2), fill=body + (255,))
    c.ellipse((4.5, 2.8, n - 4.5, n * 0.5), fill=mix(body, (255, 255, 255), 0.3) + (70,))


def exit_24():
    c = Canvas(24, 24)
    round_sign(c, 24, "#d8392c", "#9b1f16")
    for a, b in (((8, 8), (16, 16)), ((16, 8), (8, 16))):
        c.line([a, b], rgba("#ffffff"), 2.8)
    return c.result()


def close_24():
    c = Canvas(24, 24)
    round_sign(c, 24, "#3d9e4a", "#25742f")
    c.line([(6.8, 12.4), (10.4, 16.0), (17.4, 8.4)], rgba("#ffffff"), 2.8)
    return c.result()


def about_24():
    c = Canvas(24, 24)
    round_sign(c, 24, "#2f7fd1", "#1c5899")
    c.ellipse((10.3, 5.2, 13.7, 8.6), fill=rgba("#ffffff"))
    c.rounded((10.5, 10, 13.5, 18.5), 0.8, fill=rgba("#ffffff"))
    c.rect((9, 10, 13.5, 11.5), fill=rgba("#ffffff"))
    c.rect((9, 17, 15, 18.5), fill=rgba("#ffffff"))
    return c.result()


# --- things -------------------------------------------------------------------------------

def save_32():
    """A floppy disk."""
    c = Canvas(32, 32)
    body = [(3, 3), (25, 3), (29, 7), (29, 29), (3, 29)]
    c.polygon(body, fill=rgba("#1f3f73"))
    c.polygon([(4, 4), (24.6, 4), (28, 7.4), (28, 28), (4, 28)], fill=rgba("#2f5fa8"))
    # Metal shutter with its window.
    c.rect((9, 4, 23, 12), fill=rgba("#cfd5dc"))
    c.rect((9, 11, 23, 12), fill=rgba("#9aa3ad"))
    c.rect((18, 5, 21, 10), fill=rgba("#2f5fa8"))
    # Label.
    c.rect((7, 16, 25, 28), fill=rgba("#f4f6f8"))
    for y in (19, 22, 25):
        c.rect((9, y, 23, y + 1), fill=rgba("#a9b3bf"))
    c.rect((7, 16, 25, 17), fill=rgba("#d2463a"))
    return c.result()


def calculate_32():
    """A calculator."""
    c = Canvas(32, 32)
    c.rounded((4, 1, 28, 31), 2.5, fill=rgba("#2e343d"))
    c.rounded((5, 2, 27, 30), 2, fill=rgba("#4a5361"))
    c.rect((7, 4, 25, 11), fill=rgba("#2e343d"))
    c.rect((8, 5, 24, 10), fill=rgba("#cfe6c6"))
    c.rect((8, 9, 24, 10), fill=rgba("#b4cfab"))
    for row in range(4):
        for col in range(4):
            x, y = 7 + col * 5, 14 + row * 4
            colour = "#f08a24" if col == 3 else ("#e6e9ee" if row else "#c7ccd3")
            c.rect((x, y, x + 3, y + 3), fill=rgba(colour))
    return c.result()


def map_31x21():
    """A folded map: three panels, a river, a road and a pin."""
    c = Canvas(31, 21)
    panels = ([(1, 3), (11, 1), (11, 18), (1, 20)],
              [(11, 1), (20, 3), (20, 20), (11, 18)],
              [(20, 3), (30, 1), (30, 18), (20, 20)])
    fills = ("#e6f0d6", "#cfe0b8", "#e6f0d6")
    for pts, fill in zip(panels, fills):
        c.polygon(pts, fill=rgba(fill))
    c.line([(1, 13), (5, 11), (9, 12.5), (13, 10), (17, 11), (21, 8.5), (25, 9.5), (30, 7)],
           rgba("#4a90d9"), 1.6)
    c.line([(3, 5.5), (8, 7), (12, 5), (16, 15), (22, 14), (27, 16)], rgba("#c8a23c"), 1.0)
    for pts in panels:
        c.polygon(pts, outline=rgba("#5b7346"), width=0.9)
    # Pin.
    c.polygon([(22.5, 12.5), (20.2, 8), (24.8, 8)], fill=rgba("#c62828"))
    c.ellipse((20, 4, 25, 9), fill=rgba("#d32f2f"))
    c.ellipse((21.6, 5.6, 23.4, 7.4), fill=rgba("#ffffff"))
    return c.result()


def slab_16():
    """A floor slab seen from above at an angle: a plate with its top, front and side."""
    c = Canvas(16, 16)
    top = [(0.5, 9), (5.5, 3.5), (15.5, 3.5), (10.5, 9)]
    c.polygon(top, fill=rgba("#cdd4db"))
    c.polygon([(0.5, 9), (10.5, 9), (10.5, 12.5), (0.5, 12.5)], fill=rgba("#8c97a3"))
    c.polygon([(10.5, 9), (15.5, 3.5), (15.5, 7), (10.5, 12.5)], fill=rgba("#a9b2bc"))
    # Reinforcement mesh showing through the top.
    for t in (0.33, 0.66):
        c.line([(0.5 + 5 * t, 9 - 5.5 * t), (10.5 + 5 * t, 9 - 5.5 * t)], rgba("#9aa5b1"), 0.6, round_caps=False)
        c.line([(0.5 + 10 * t, 9), (5.5 + 10 * t, 3.5)], rgba("#9aa5b1"), 0.6, round_caps=False)
    c.line([(0.5, 9), (5.5, 3.5), (15.5, 3.5), (15.5, 7), (10.5, 12.5), (0.5, 12.5), (0.5, 9)],
           rgba("#4d5762"), 0.9)
    c.line([(0.5, 9), (10.5, 9), (15.5, 3.5)], rgba("#4d5762"), 0.7)
    c.line([(10.5, 9), (10.5, 12.5)], rgba("#4d5762"), 0.7)
    return c.result()


def roof_16():
    """A pitched roof over a small wall."""
    c = Canvas(16, 16)
    c.rect((3, 8, 13, 16), fill=rgba("#8a6d4a"))
    c.rect((4, 8, 12, 15), fill=rgba("#f1e2c6"))
    c.rect((7, 11, 9, 15), fill=rgba("#8a6d4a"))
    c.polygon([(0, 9.5), (8, 1.5), (16, 9.5), (14, 9.5), (8, 3.8), (2, 9.5)], fill=rgba("#b53a25"))
    c.polygon([(0, 9.5), (8, 1.5), (16, 9.5)], outline=rgba("#7d2416"), width=0.8)
    return c.result()


BUTTONS = (
    ("exit-24", exit_24),
    ("close-24", close_24),
    ("about-24", about_24),
    ("save-32", save_32),
    ("calculate-32", calculate_32),
    ("map-31x21", map_31x21),
    ("slab-16", slab_16),
    ("roof-16", roof_16),
)
