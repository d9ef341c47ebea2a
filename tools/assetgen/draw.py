"""Drawing helpers shared by every picture: fonts, colours and supersampled canvases."""

import os
import struct
import zlib
from contextlib import contextmanager

from PIL import Image, ImageDraw, ImageFont

FONT_DIR = os.environ.get("VELTORA_FONT_DIR", "/usr/share/fonts/truetype/dejavu")
FONT_REGULAR = "DejaVuSans.ttf"
FONT_BOLD = "DejaVuSans-Bold.ttf"

_fonts = {}


def font(size, bold=False):
    """DejaVu Sans (or Bold) at a pixel size; the basic layout keeps the output independent
    of whether libraqm happens to be installed."""
    key = (size, bold)
    if key not in _fonts:
        path = os.path.join(FONT_DIR, FONT_BOLD if bold else FONT_REGULAR)
        _fonts[key] = ImageFont.truetype(path, size, layout_engine=ImageFont.Layout.BASIC)
    return _fonts[key]


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def rgba(hex_colour, alpha=255):
    return rgb(hex_colour) + (alpha,)


def mix(a, b, t):
    """Linear mix of two RGB(A) tuples."""
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def reduce_rgba(img, factor):
    """Downsample an RGBA image by an integer factor with a box filter, averaging colours
    weighted by their opacity, so edges against transparency get no dark fringe."""
    if factor == 1:
        return img
    return img.convert("RGBa").reduce(factor).convert("RGBA")


_density = [1]


@contextmanager
def density(n):
    """Within the block, canvases give pictures for a screen of n device pixels per
    pixel: the same drawing (in the same coordinates) with n times the pixels."""
    _density.append(n)
    try:
        yield
    finally:
        _density.pop()


class Canvas:
    """A transparent RGBA drawing surface held at `scale` times the final size.

    Coordinates are given in final pixels (floats allowed); result() box-filters the
    surface down, so shapes drawn on whole pixels stay sharp and slanted edges get
    anti-aliased. Inside `density(n)` the surface and the result have n times the
    pixels; `scale` then counts surface pixels per coordinate unit (supersampling × n)."""

    def __init__(self, width, height, scale=8, background=(0, 0, 0, 0)):
        self.width, self.height, self.ss = width, height, scale
        self.scale = scale * _density[-1]
        self.img = Image.new("RGBA", (width * self.scale, height * self.scale), background)
        self.draw = ImageDraw.Draw(self.img)

    def blank(self):
        """An empty transparent canvas of the same size and scale, to be pasted in."""
        c = Canvas.__new__(Canvas)
        c.width, c.height, c.ss, c.scale = self.width, self.height, self.ss, self.scale
        c.img = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        c.draw = ImageDraw.Draw(c.img)
        return c

    def _p(self, pts):
        s = self.scale
        return [(x * s, y * s) for x, y in pts]

    def _box(self, box):
        s = self.scale
        x0, y0, x1, y1 = box
        # Pillow's boxes include their far edge; the -1 makes a box cover exactly [x0, x1).
        return (round(x0 * s), round(y0 * s), round(x1 * s) - 1, round(y1 * s) - 1)

    def rect(self, box, fill=None, outline=None, width=0.0):
        if fill is not None:
            self.draw.rectangle(self._box(box), fill=fill)
        if outline is not None and width > 0:
            x0, y0, x1, y1 = box
            for b in ((x0, y0, x1, y0 + width), (x0, y1 - width, x1, y1),
                      (x0, y0, x0 + width, y1), (x1 - width, y0, x1, y1)):
                self.draw.rectangle(self._box(b), fill=outline)

    def rounded(self, box, radius, fill=None, outline=None, width=0.0):
        s = self.scale
        self.draw.rounded_rectangle(self._box(box), radius=round(radius * s), fill=fill,
                                    outline=outline, width=round(width * s) if outline else 0)

    def ellipse(self, box, fill=None, outline=None, width=0.0):
        s = self.scale
        self.draw.ellipse(self._box(box), fill=fill, outline=outline,
                          width=round(width * s) if outline else 0)

    def polygon(self, pts, fill=None, outline=None, width=0.0):
        if fill is not None:
            self.draw.polygon(self._p(pts), fill=fill)
        if outline is not None and width > 0:
            self.line(list(pts) + [pts[0]], outline, width)

    def line(self, pts, fill, width, round_caps=True):
        s = self.scale
        w = max(1, round(width * s))
        p = self._p(pts)
        self.draw.line(p, fill=fill, width=w, joint="curve")
        if round_caps:
            r = w / 2
            for x, y in (p[0], p[-1]):
                self.draw.ellipse((x - r, y - r, x + r, y + r), fill=fill)

    def text(self, xy, text, size, fill, bold=False, anchor="la"):
        s = self.scale
        self.draw.text((xy[0] * s, xy[1] * s), text, font=font(round(size * s), bold),
                       fill=fill, anchor=anchor)

    def paste(self, other, xy=(0, 0)):
        """Composite another canvas of the same scale at a final-pixel offset."""
        s = self.scale
        self.img.alpha_composite(other.img, (round(xy[0] * s), round(xy[1] * s)))

    def result(self):
        return reduce_rgba(self.img, self.ss)


def save_png(img, path, unfiltered=False):
    """PNG without metadata, so the same picture always gives the same bytes.

    Pillow chooses a filter for every row (adaptive filtering), which suits the maps. The
    pictures read while the program starts are saved with filter 0 (none) on every row
    instead: for their flat colours the file is about as small, and reading it takes half
    the time, since the reader has no filter to undo."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if unfiltered:
        with open(path, "wb") as f:
            f.write(unfiltered_png(img))
    else:
        img.save(path, format="PNG", optimize=True)


def unfiltered_png(img):
    """The bytes of an 8-bit RGB or RGBA PNG with filter 0 on every row, deflated at level 9."""
    if img.mode not in ("RGB", "RGBA"):
        raise ValueError(f"unfiltered_png: mode {img.mode} is not RGB or RGBA")
    w, h = img.size
    stride = w * len(img.mode)
    raw = img.tobytes()
    rows = b"".join(b"\0" + raw[y * stride:(y + 1) * stride] for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    colour_type = 6 if img.mode == "RGBA" else 2
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, colour_type, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


def save_jpeg(img, path, quality=90):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.convert("RGB").save(path, format="JPEG", quality=quality, optimize=True,
                            subsampling=0)
