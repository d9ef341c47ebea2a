"""The three maps of Bulgaria (snow, earthquake, wind) and the keys of the first two.

The maps are schemes drawn from the 30 towns of the program's table: the snow map
interpolates the towns' ground snow loads, the earthquake map gives every place the
seismic coefficient of its nearest town, the wind map interpolates the towns' basic wind
velocities and splits them into three bands. None of them is the official zoning.
"""

import bisect
import math
from collections import deque
from dataclasses import dataclass, replace

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from .draw import Canvas, font, mix, rgb, rgba
from .labels import overlap, place_labels

BULGARIA = "100"
REF_LAT = 42.7                      # latitude where the projection keeps true proportions
COS_REF = math.cos(math.radians(REF_LAT))
KM_PER_DEGREE = 111.195             # one degree of latitude (spherical Earth, R = 6371 km)
SS = 4                              # supersampling of the vector layers
IDW_POWER = 2

SEA = "#d3e7f5"
SEA_TEXT = "#6f93b0"
LAND = "#ffffff"
BORDER = "#9d9d9d"
OUTLINE = "#3a3a3a"
NEIGHBOUR_TEXT = "#a2a2a2"
TEXT = "#1e1e1e"
CAPTION_COLOUR = "#333333"
CREDIT_COLOUR = "#6a6a6a"

CAPTION = "Схема по стойностите на 30-те града от таблицата; официалните зони — на сайта на МРРБ"
CREDIT = "Граници: Natural Earth · Координати: © GeoNames"

# Names of the neighbours, put where they fit outside Bulgaria (lon, lat of the text's centre).
NEIGHBOURS = (
    ("РУМЪНИЯ", 24.75, 44.05, False),
    ("СЪРБИЯ", 22.35, 43.45, False),
    ("С. МАКЕДОНИЯ", 22.55, 41.62, False),
    ("ГЪРЦИЯ", 24.45, 41.18, False),
    ("ТУРЦИЯ", 27.15, 41.55, False),
    ("Черно море", 28.32, 42.82, True),
)

# --- the snow scale -------------------------------------------------------------------------

# Upper bounds of the twelve classes of the key, kN/m²; the lowest class is "up to 0.6".
SNOW_BOUNDS = (0.6, 0.8, 1.0, 1.2, 1.4, 1.6, 1.8, 2.0, 2.4, 3.0, 3.7, 5.0)
SNOW_FLOOR = 0.4                    # where the colour scale starts, below the lowest bound
# Colour stops along the scale, as (class position 0..12, colour).
SNOW_STOPS = (
    (0.0, "#182a78"), (1.5, "#2556b8"), (3.0, "#2f8fc4"), (4.3, "#35a85a"),
    (5.6, "#a9cf3c"), (6.6, "#f3e03b"), (7.8, "#f6a12c"), (9.0, "#e0461f"),
    (10.4, "#a8231d"), (12.0, "#6a3512"),
)


def snow_class(value):
    """Index 0..11 of the key's class holding a value; a bound belongs to the lower class."""
    if value > SNOW_BOUNDS[-1]:
        raise ValueError(f"snow load {value} is beyond the key")
    return bisect.bisect_left(SNOW_BOUNDS, value)


def snow_position(value):
    """Continuous position 0..12 of a value on the scale: class i spans [i, i + 1)."""
    edges = (SNOW_FLOOR,) + SNOW_BOUNDS
    v = min(max(value, edges[0]), edges[-1])
    i = min(bisect.bisect_right(edges, v) - 1, len(SNOW_BOUNDS) - 1)
    return i + (v - edges[i]) / (edges[i + 1] - edges[i])


def ramp_colour(position, stops=SNOW_STOPS):
    if position <= stops[0][0]:
        return rgb(stops[0][1])
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if position <= p1:
            return mix(rgb(c0), rgb(c1), (position - p0) / (p1 - p0))
    return rgb(stops[-1][1])


def snow_colour(value):
    return ramp_colour(snow_position(value))


def snow_key_labels():
    labels = ["≤ 0.6"]
    for lo, hi in zip(SNOW_BOUNDS, SNOW_BOUNDS[1:]):
        labels.append(f"{lo:.1f}–{hi:.1f}" if hi < SNOW_BOUNDS[-1] else f"{lo:.1f}–{hi:g}")
    return labels


# --- the seismic zones ----------------------------------------------------------------------

# (intensity, Kc, colour), from the weakest zone to the strongest.
SEISMIC_ZONES = (
    ("VI", 0.05, "#fff1b0"),
    ("VII", 0.10, "#fdc67c"),
    ("VIII", 0.15, "#f2834f"),
    ("IX", 0.27, "#c8372d"),
)


def seismic_zone(kc):
    """Index of the zone whose Kc a table value names ("0.1" and "0.10" are the same)."""
    for i, (_, zone_kc, _) in enumerate(SEISMIC_ZONES):
        if abs(kc - zone_kc) < 1e-9:
            return i
    raise ValueError(f"Kc {kc} is no zone of the scale")


# --- the wind bands -------------------------------------------------------------------------

WIND_LOW, WIND_HIGH = 25.0, 30.0     # m/s
WIND_BANDS = (
    ("под 25 m/s", "#a3d58c"),
    ("25 – 30 m/s", "#f7e37c"),
    ("над 30 m/s", "#f6a04b"),
)


def wind_band(vb0):
    """0 below 25 m/s, 1 from 25 to 30 m/s inclusive, 2 above 30 m/s."""
    if vb0 < WIND_LOW:
        return 0
    return 1 if vb0 <= WIND_HIGH else 2


# --- projection and geometry ----------------------------------------------------------------

class Projection:
    """Equirectangular projection, x shortened by cos(42.7°), fitting a lon/lat box into a
    pixel box with the proportions kept and the box centred."""

    def __init__(self, bounds, area):
        west, south, east, north = bounds
        x0, y0, x1, y1 = area
        bw, bh = (east - west) * COS_REF, north - south
        self.k = min((x1 - x0) / bw, (y1 - y0) / bh)      # pixels per degree of latitude
        self.west, self.north = west, north
        self.ox = x0 + ((x1 - x0) - bw * self.k) / 2
        self.oy = y0 + ((y1 - y0) - bh * self.k) / 2

    def xy(self, lon, lat):
        return (self.ox + (lon - self.west) * COS_REF * self.k, self.oy + (self.north - lat) * self.k)

    def lonlat(self, x, y):
        return (self.west + (x - self.ox) / (COS_REF * self.k), self.north - (y - self.oy) / self.k)

    @property
    def px_per_km(self):
        return self.k / KM_PER_DEGREE


def bounds_of(polygons):
    pts = [p for poly in polygons for p in poly[0]]
    return (min(p[0] for p in pts), min(p[1] for p in pts),
            max(p[0] for p in pts), max(p[1] for p in pts))


def clip_half_plane(poly, a, b, c):
    """What remains of a convex polygon where a*x + b*y <= c (Sutherland-Hodgman)."""
    out = []
    n = len(poly)
    for i in range(n):
        p, q = poly[i], poly[(i + 1) % n]
        fp, fq = a * p[0] + b * p[1] - c, a * q[0] + b * q[1] - c
        if fp <= 0:
            out.append(p)
        if (fp < 0 < fq) or (fq < 0 < fp):
            t = fp / (fp - fq)
            out.append((p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])))
    return out


def voronoi_cells(points, box):
    """For every point, the convex piece of the box nearer to it than to any other point."""
    x0, y0, x1, y1 = box
    cells = []
    for i, (xi, yi) in enumerate(points):
        poly = [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
        for j, (xj, yj) in enumerate(points):
            if j != i and poly:
                poly = clip_half_plane(poly, xj - xi, yj - yi,
                                       (xj * xj + yj * yj - xi * xi - yi * yi) / 2)
        cells.append(poly)
    return cells


def idw(x, y, points, values, power=IDW_POWER):
    """Inverse-distance weighted mean of the values at a point; exact at the points."""
    sw = swv = 0.0
    for (px, py), v in zip(points, values):
        d2 = (x - px) ** 2 + (y - py) ** 2
        if d2 < 1e-12:
            return v
        w = d2 ** (-power / 2)
        sw += w
        swv += w * v
    return swv / sw


def idw_image(points, values, mask):
    """An 'F' image of the inverse-distance weighted values at the pixel centres where the
    mask is set (0 elsewhere). Power 2, so the weights need no square root."""
    w, h = mask.size
    m = mask.tobytes()
    bbox = mask.getbbox()
    out = [0.0] * (w * h)
    pts = list(zip([p[0] for p in points], [p[1] for p in points], values))
    if bbox:
        bx0, by0, bx1, by1 = bbox
        for y in range(by0, by1):
            cy = y + 0.5
            row = y * w
            for x in range(bx0, bx1):
                if not m[row + x]:
                    continue
                cx = x + 0.5
                sw = swv = 0.0
                exact = None
                for px, py, v in pts:
                    d2 = (cx - px) * (cx - px) + (cy - py) * (cy - py)
                    if d2 < 1e-12:
                        exact = v
                        break
                    wt = 1.0 / d2
                    sw += wt
                    swv += wt * v
                out[row + x] = exact if exact is not None else swv / sw
    img = Image.new("F", (w, h))
    img.putdata(out)
    return img


def class_raster(field_img, offset, step, classify):
    """Classify a float image into an 'L' image of class numbers, via a 256-level lookup:
    level l stands for the value offset + l * step."""
    levels = field_img.point(lambda v: (v - offset) / step + 0.5).convert("L")
    return levels.point([classify(offset + l * step) for l in range(256)])


def boundary_mask(classes, inside, thickness):
    """'L' mask of the lines where neighbouring pixels of `classes` differ, kept inside `inside`."""
    e1 = classes.filter(ImageFilter.FIND_EDGES).point(lambda v: 255 if v else 0)
    # FIND_EDGES marks only the higher side of a step; marking the lower side too centres the line.
    e2 = ImageChops.invert(classes).filter(ImageFilter.FIND_EDGES).point(lambda v: 255 if v else 0)
    edges = ImageChops.lighter(e1, e2)
    if thickness > 1:
        edges = edges.filter(ImageFilter.MaxFilter(thickness))
    return ImageChops.multiply(edges, inside)


# --- the map frame ---------------------------------------------------------------------------

@dataclass
class Layout:
    """One map's picture: size, the box the country is fitted into, and how the program shows
    it (the scale at which it is displayed, strips under other pictures that hold no labels,
    and the rows at the top and the bottom that lie outside the page and stay empty)."""
    size: tuple
    area: tuple
    shown_at: float
    hidden: tuple = ()
    cut: tuple = (0, 0)          # rows not shown at the top and at the bottom
    name_px: float = 11.5        # town names, in pixels as shown in the program
    caption_px: float = 10.0
    credit_px: float = 8.8
    neighbour_px: float = 10.0
    k: int = 1                   # picture pixels per pixel of the 1x picture

    def px(self, shown_px):
        """The size in the picture of something that should look shown_px big on screen."""
        return max(8 * self.k, round(shown_px / self.shown_at))

    def d(self, v):
        """A length given for the 1x picture, in this picture's pixels."""
        return v * self.k

    def at(self, k):
        """The same layout for a picture with k times the pixels."""
        def box(b):
            return tuple(v * k for v in b)
        return replace(self, size=box(self.size), area=box(self.area), shown_at=self.shown_at / k,
                       hidden=tuple(box(b) for b in self.hidden), cut=box(self.cut), k=k)

    @property
    def bottom(self):
        """The lowest row shown, exclusive."""
        return self.size[1] - self.cut[1]


def odd(n):
    """n, or n + 1 when n is even: the sizes of Pillow's rank filters."""
    return n if n % 2 else n + 1


class MapPicture:
    """A map being drawn: the projection, the country and land masks (at the final and the
    supersampled size), the picture so far and the boxes its texts already take."""

    def __init__(self, atlas, towns, layout):
        self.atlas, self.towns, self.layout = atlas, towns, layout
        w, h = self.size = layout.size
        self.bulgaria = atlas.polygons(BULGARIA)
        self.proj = Projection(bounds_of(self.bulgaria), layout.area)
        west, north = self.proj.lonlat(-40 * layout.k, -40 * layout.k)
        east, south = self.proj.lonlat(w + 40 * layout.k, h + 40 * layout.k)
        self.country_ids = atlas.near(west, south, east, north)
        self.town_xy = [self.proj.xy(t.lon, t.lat) for t in towns]

        land = Image.new("L", (w * SS, h * SS), 0)
        bg = Image.new("L", (w * SS, h * SS), 0)
        dl, db = ImageDraw.Draw(land), ImageDraw.Draw(bg)
        for cid in self.country_ids:
            for poly in atlas.polygons(cid):
                dl.polygon(self._ss(poly[0]), fill=255)
        for poly in self.bulgaria:
            db.polygon(self._ss(poly[0]), fill=255)
            for hole in poly[1:]:
                db.polygon(self._ss(hole), fill=0)
        self.land_ss, self.bg_ss = land, bg
        self.land, self.bg = land.reduce(SS), bg.reduce(SS)
        self.img = Image.new("RGB", self.size, rgb(LAND))
        self.img.paste(rgb(SEA), mask=ImageChops.invert(self.land))
        self.label_boxes = []      # boxes already taken by texts
        self.obstacles = list(layout.hidden)   # boxes town labels keep clear of
        top, bottom = layout.cut
        self.obstacles += [(0, 0, w, top), (0, h - bottom, w, h)]

    def _ss(self, ring):
        return [((x * SS), (y * SS)) for x, y in (self.proj.xy(lon, lat) for lon, lat in ring)]

    # layers

    def fill_country(self, layer):
        """Put an RGB picture of the country's data in, clipped to the outline."""
        self.img = Image.composite(layer, self.img, self.bg)

    def draw_lines(self, mask, colour, alpha):
        """Draw a 1x 'L' line mask in a colour at the given opacity."""
        a = mask.point(lambda v: v * alpha // 255)
        self.img.paste(rgb(colour), mask=a)

    def draw_borders(self):
        c = Canvas(*self.size, scale=SS)
        w, h = self.size
        k = self.layout.k
        view = (-30 * k, -30 * k, w + 30 * k, h + 30 * k)
        for cid in self.country_ids:
            if cid == BULGARIA:
                continue
            for poly in self.atlas.polygons(cid):
                for ring in poly:
                    for run in visible_runs([self.proj.xy(*p) for p in ring], view):
                        c.line(run, rgba(BORDER), 1.0 * k)
        for poly in self.bulgaria:
            for ring in poly:
                c.line([self.proj.xy(*p) for p in ring] + [self.proj.xy(*ring[0])], rgba(OUTLINE), 1.7 * k)
        self.img = Image.alpha_composite(self.img.convert("RGBA"), c.result()).convert("RGB")

    def draw_neighbour_names(self):
        d = ImageDraw.Draw(self.img)
        size = self.layout.px(self.layout.neighbour_px)
        for text, lon, lat, sea in NEIGHBOURS:
            f = font(size, bold=not sea)
            x, y = self.proj.xy(lon, lat)
            spaced = text if sea else " ".join(text)  # letter-spaced capitals for countries
            wdt = f.getlength(spaced)
            asc, desc = f.getmetrics()
            box = (x - wdt / 2, y - (asc + desc) / 2, x + wdt / 2, y + (asc + desc) / 2)
            if not self._free(box, need_outside_country=True):
                continue
            d.text((box[0], box[1]), spaced, font=f, fill=rgb(SEA_TEXT if sea else NEIGHBOUR_TEXT),
                   anchor="la")
            self.label_boxes.append(box)

    def _free(self, box, need_outside_country=False):
        w, h = self.size
        m = self.layout.d(2)
        if box[0] < m or box[1] < m or box[2] > w - m or box[3] > h - m:
            return False
        if any(overlap(box, o) > 0 for o in self.obstacles + self.label_boxes):
            return False
        if need_outside_country:
            crop = self.bg.crop(tuple(int(round(v)) for v in box))
            if crop.getbbox() is not None:
                return False
        return True

    def draw_towns(self, label_of):
        """Town dots and labels, placed to keep clear of each other and of the dots."""
        lay = self.layout
        d1 = lay.d(1)
        size = lay.px(lay.name_px)
        f = font(size)
        asc, desc = f.getmetrics()
        r = max(lay.d(2.6), 3.0 / lay.shown_at)
        items = []
        for (x, y), t in zip(self.town_xy, self.towns):
            text = label_of(t)
            items.append(dict(x=x, y=y, w=f.getlength(text), h=asc + desc - 2 * d1, gap=r + 3 * d1, r=r,
                              text=text))
        w, h = self.size
        boxes, _ = place_labels(items, (4 * d1, 4 * d1, w - 4 * d1, h - 4 * d1), self.obstacles + self.label_boxes)
        c = Canvas(w, h, scale=SS)
        halo = 1.2 * d1
        for it in items:
            c.ellipse((it["x"] - r - halo, it["y"] - r - halo, it["x"] + r + halo, it["y"] + r + halo),
                      fill=rgba("#ffffff"))
            c.ellipse((it["x"] - r, it["y"] - r, it["x"] + r, it["y"] + r), fill=rgba("#111111"))
        img = Image.alpha_composite(self.img.convert("RGBA"), c.result())
        halo = Image.new("RGBA", self.size, (0, 0, 0, 0))
        dh = ImageDraw.Draw(halo)
        for it, box in zip(items, boxes):
            dh.text((box[0], box[1] - d1), it["text"], font=f, fill=rgba("#ffffff", 235),
                    anchor="la", stroke_width=max(2 * d1, round(size / 7)), stroke_fill=rgba("#ffffff", 235))
        img = Image.alpha_composite(img, halo)
        d = ImageDraw.Draw(img)
        for it, box in zip(items, boxes):
            d.text((box[0], box[1] - d1), it["text"], font=f, fill=rgb(TEXT), anchor="la")
        self.img = img.convert("RGB")
        self.label_boxes.extend(boxes)
        m = 2 * d1
        self.label_boxes.extend((it["x"] - r - m, it["y"] - r - m, it["x"] + r + m, it["y"] + r + m)
                                for it in items)
        return boxes

    def draw_caption(self, title):
        """A white band along the bottom of what the window shows: the map's title, the note
        on what the map is and is not, the credits, and a scale bar."""
        lay = self.layout
        w, h = self.size[0], lay.bottom
        ft, fc, fr = font(lay.px(lay.caption_px), bold=True), font(lay.px(lay.caption_px)), font(lay.px(lay.credit_px))
        lines = ((title, ft, TEXT), (CAPTION, fc, CAPTION_COLOUR), (CREDIT, fr, CREDIT_COLOUR))
        pad = max(lay.d(3), round(3 / lay.shown_at))
        heights = [sum(f.getmetrics()) for _, f, _ in lines]
        band_top = h - sum(heights) - 2 * pad
        d = ImageDraw.Draw(self.img, "RGBA")
        d.rectangle((0, band_top, w, h), fill=(255, 255, 255, 230))
        d.rectangle((0, band_top, w, band_top + lay.d(1) - 1), fill=rgb("#c8c8c8"))
        y = band_top + pad
        for (text, f, colour), lh in zip(lines, heights):
            d.text((pad + lay.d(3), y), text, font=f, fill=rgb(colour), anchor="la")
            y += lh
        self.draw_scale_bar(d, pad, fr)
        self.obstacles.append((0, band_top, w, h))
        self.band_top = band_top

    def draw_scale_bar(self, d, pad, f):
        """A 0-50-100 km bar at the right end of the caption band (true along 42.7° N)."""
        lay = self.layout
        w, h = self.size[0], lay.bottom
        length = 100 * self.proj.px_per_km
        unit = " km"
        x1 = w - pad - lay.d(6) - f.getlength("100") / 2 - f.getlength(unit)
        x0 = x1 - length
        desc = f.getmetrics()[1]
        y = h - pad - desc - lay.d(1)          # bottom of the bar, on the credit line
        bar_h = max(lay.d(3), round(3 / lay.shown_at))
        half = x0 + length / 2
        d.rectangle((x0, y - bar_h, half, y), fill=rgb("#333333"))
        d.rectangle((half, y - bar_h, x1, y), fill=rgb("#ffffff"), outline=rgb("#333333"), width=lay.k)
        d.rectangle((x0, y - bar_h, x1, y), outline=rgb("#333333"), width=lay.k)
        base = y - bar_h - lay.d(2)
        for xx, t in ((x0, "0"), (half, "50"), (x1, "100")):
            d.text((xx, base), t, font=f, fill=rgb(CAPTION_COLOUR), anchor="ms")
        d.text((x1 + f.getlength("100") / 2, base), unit, font=f, fill=rgb(CAPTION_COLOUR), anchor="ls")

    def dilated_mask(self, px=3):
        px *= self.layout.k
        return self.bg.point(lambda v: 255 if v else 0).filter(ImageFilter.MaxFilter(2 * px + 1))

    def clear_cut(self):
        """Leave the rows the window does not show white, like the page behind them."""
        w, h = self.size
        top, bottom = self.layout.cut
        if top:
            self.img.paste(rgb(LAND), (0, 0, w, top))
        if bottom:
            self.img.paste(rgb(LAND), (0, h - bottom, w, h))


def visible_runs(points, box):
    """Split a polyline into the runs of points that lie in a box."""
    runs, run = [], []
    x0, y0, x1, y1 = box
    for p in points:
        if x0 <= p[0] <= x1 and y0 <= p[1] <= y1:
            run.append(p)
        else:
            if len(run) > 1:
                runs.append(run)
            run = []
    if len(run) > 1:
        runs.append(run)
    return runs


# --- zone labels ---------------------------------------------------------------------------

def components(classes, inside):
    """Connected areas of equal class inside the country, as (class, pixel list), largest first."""
    w, h = classes.size
    cls = classes.tobytes()
    ins = inside.tobytes()
    seen = bytearray(w * h)
    found = []
    for start in range(w * h):
        if seen[start] or ins[start] < 128:
            continue
        c = cls[start]
        queue = deque([start])
        seen[start] = 1
        pix = []
        while queue:
            i = queue.popleft()
            pix.append(i)
            x = i % w
            for j in (i - 1 if x > 0 else -1, i + 1 if x < w - 1 else -1, i - w, i + w):
                if 0 <= j < w * h and not seen[j] and ins[j] >= 128 and cls[j] == c:
                    seen[j] = 1
                    queue.append(j)
        found.append((c, pix))
    found.sort(key=lambda cp: (-len(cp[1]), cp[1][0]))
    return found


def distance_inside(pixels, w):
    """Chamfer (3-4) distance, in pixels, from each pixel of an area to the nearest pixel
    outside it; pixels are indexes y * w + x."""
    xs = [i % w for i in pixels]
    ys = [i // w for i in pixels]
    bx0, by0 = min(xs) - 1, min(ys) - 1
    bw = max(xs) - bx0 + 2
    bh = max(ys) - by0 + 2
    inf = 1 << 30
    grid = [0] * (bw * bh)           # a ring of outside cells all round keeps indexes valid
    for x, y in zip(xs, ys):
        grid[(y - by0) * bw + (x - bx0)] = inf
    for k in range(bw * bh):
        if grid[k]:
            grid[k] = min(grid[k], grid[k - 1] + 3, grid[k - bw - 1] + 4,
                          grid[k - bw] + 3, grid[k - bw + 1] + 4)
    for k in range(bw * bh - 1, -1, -1):
        if grid[k]:
            grid[k] = min(grid[k], grid[k + 1] + 3, grid[k + bw + 1] + 4,
                          grid[k + bw] + 3, grid[k + bw - 1] + 4)
    return {i: grid[(y - by0) * bw + (x - bx0)] / 3.0 for i, x, y in zip(pixels, xs, ys)}


def place_zone_label(pix, w, size, taken, frame, k=1):
    """Where a label of `size` (w, h) fits whole inside an area, as far from its edges as
    possible and clear of the boxes taken; None if it does not fit anywhere."""
    member = set(pix)
    dist = distance_inside(pix, w)
    lw, lh = size
    for i in sorted(pix, key=lambda i: (-dist[i], i)):
        if dist[i] < lh / 2 + 2 * k:
            return None
        cx, cy = i % w, i // w
        box = (cx - lw / 2, cy - lh / 2, cx + lw / 2, cy + lh / 2)
        if box[0] < frame[0] or box[1] < frame[1] or box[2] > frame[2] or box[3] > frame[3]:
            continue
        if any(overlap(box, t) > 0 for t in taken):
            continue
        ok = True
        for yy in range(int(box[1]) - 2 * k, int(box[3]) + 3 * k, 2 * k):
            for xx in range(int(box[0]) - 2 * k, int(box[2]) + 3 * k, 2 * k):
                if yy * w + xx not in member:
                    ok = False
                    break
            if not ok:
                break
        if ok:
            return box
    return None


# --- the pictures --------------------------------------------------------------------------

# How the maps window shows each map: its box on the page (left, top, width, height; a box
# may start above the page) and the height of the page that is seen under the tab strip.
PAGE_HEIGHT = 462
SHOWN_IN = {
    "snow": (2, -8, 751, 479),
    "seismic": (10, 0, 751, 479),
    "wind": (10, -21, 751, 479),
}


def fit_rect(picture, box):
    """Where a picture stands in its box: the largest rectangle of its proportions, centred
    (as the program's picture box places it)."""
    (pw, ph), (bw, bh) = picture, box
    if bw * ph <= bh * pw:
        w, h = bw, int(math.floor(bw * ph / pw + 0.5))
    else:
        w, h = int(math.floor(bh * pw / ph + 0.5)), bh
    return ((bw - w) // 2, (bh - h) // 2, w, h)


def cut_rows(size, box, page_height=PAGE_HEIGHT, margin=2):
    """The picture's rows (top, bottom) that lie above or below the page when it is shown in
    box, with a margin of `margin` screen pixels for the smoothing of the scaled picture."""
    x, y, bw, bh = box
    _, fy, _, fh = fit_rect(size, (bw, bh))
    per_px = size[1] / fh                  # picture rows per screen pixel
    above = max(0, -(y + fy) + margin)
    below = max(0, y + fy + fh - page_height + margin)
    return (math.ceil(above * per_px) if -(y + fy) > 0 else 0,
            math.ceil(below * per_px) if y + fy + fh > page_height else 0)


def shown_layout(name, size, margins, hidden=()):
    """The layout of a map shown in its box of SHOWN_IN: its display scale, the rows cut off,
    and the box the country is fitted into, `margins` (left, top, right, bottom) inside the
    rows the window shows."""
    box = SHOWN_IN[name]
    _, _, _, fh = fit_rect(size, box[2:])
    cut = cut_rows(size, box)
    w, h = size
    left, top, right, bottom = margins
    area = (left, max(top, cut[0] + 8), w - right, h - cut[1] - bottom)
    return Layout(size=size, area=area, shown_at=fh / size[1], hidden=hidden, cut=cut)


SNOW_LAYOUT = shown_layout("snow", (1207, 758), (26, 16, 44, 74), hidden=((1180, 96, 1207, 682),))
SEISMIC_LAYOUT = shown_layout("seismic", (978, 653), (18, 14, 54, 60), hidden=((940, 204, 978, 610),))
WIND_LAYOUT = shown_layout("wind", (751, 503), (12, 14, 14, 48))


def snow_map(atlas, towns, k=1):
    m = MapPicture(atlas, towns, SNOW_LAYOUT.at(k))
    field_img = idw_image(m.town_xy, [t.snow for t in towns], m.dilated_mask())
    # Continuous colour, through a lookup of 0.002 kN/m² steps.
    step = 0.002
    lut = [snow_colour(SNOW_FLOOR + i * step)
           for i in range(int((SNOW_BOUNDS[-1] - SNOW_FLOOR) / step) + 2)]
    top = len(lut) - 1
    colours = bytearray()
    for v in field_img.getdata():
        colours += bytes(lut[min(top, max(0, int((v - SNOW_FLOOR) / step + 0.5)))])
    m.fill_country(Image.frombytes("RGB", m.size, bytes(colours)))
    # Thin lines at the class bounds of the key.
    big = field_img.resize((m.size[0] * SS, m.size[1] * SS), Image.BILINEAR)
    classes = class_raster(big, 0.3, 0.02, lambda v: snow_class(min(v, SNOW_BOUNDS[-1])))
    inside = m.bg_ss.filter(ImageFilter.MinFilter(odd(5 * k)))
    m.draw_lines(boundary_mask(classes, inside, odd(3 * k)).reduce(SS), "#202020", 80)
    m.draw_borders()
    m.draw_caption("Товар от сняг върху терена st, kN/m², интерполиран между градовете; "
                   "линиите са границите на класовете")
    m.draw_neighbour_names()
    m.draw_towns(lambda t: f"{t.name} {t.st}")
    m.clear_cut()
    return m.img


def snow_key(k=1):
    w, h = 94 * k, 354 * k
    img = Image.new("RGB", (w, h), rgb("#ffffff"))
    d = ImageDraw.Draw(img)
    d.text((w // 2, 4 * k), "st, kN/m²", font=font(11 * k, bold=True), fill=rgb(TEXT), anchor="ma")
    top, bottom = 22 * k, h - 3 * k
    n = len(SNOW_BOUNDS)
    row = (bottom - top) / n
    f = font(11 * k)
    labels = snow_key_labels()
    # Highest class on top, as on a thermometer.
    for j in range(n):
        i = n - 1 - j
        y0 = round(top + j * row)
        y1 = round(top + (j + 1) * row) - 3 * k
        d.rectangle((5 * k, y0, 31 * k + k - 1, y1 + k - 1), fill=snow_colour(snow_midpoint(i)),
                    outline=rgb("#555555"), width=k)
        d.text((37 * k, (y0 + y1 + k - 1) / 2), labels[i], font=f, fill=rgb(TEXT), anchor="lm")
    return img


def snow_midpoint(i):
    """The value whose colour stands for class i in the key."""
    lo = SNOW_FLOOR if i == 0 else SNOW_BOUNDS[i - 1]
    return (lo + SNOW_BOUNDS[i]) / 2


def nearest_town_zones(m, zone_of_town, colours):
    """Give every place the zone of its nearest town: fill the country with the zone colours
    and draw the lines where the zone changes. Returns the zone raster (zone + 1, 0 outside
    the towns' cells) at the supersampled size."""
    w, h = m.size
    k = m.layout.k
    cells = voronoi_cells([(x * SS, y * SS) for x, y in m.town_xy],
                          (-SS * 50, -SS * 50, (w + 50) * SS, (h + 50) * SS))
    classes = Image.new("L", (w * SS, h * SS), 0)
    dc = ImageDraw.Draw(classes)
    for cell, z in zip(cells, zone_of_town):
        dc.polygon(cell, fill=z + 1)
    table = [rgb("#ffffff")] + [rgb(c) for c in colours]
    channels = [classes.point([table[min(v, len(colours))][ch] for v in range(256)]) for ch in range(3)]
    m.fill_country(Image.merge("RGB", channels).reduce(SS))
    inside = m.bg_ss.filter(ImageFilter.MinFilter(odd(5 * k)))
    m.draw_lines(boundary_mask(classes, inside, odd(5 * k)).reduce(SS), "#3a3a3a", 170)
    return classes


def seismic_map(atlas, towns, k=1):
    m = MapPicture(atlas, towns, SEISMIC_LAYOUT.at(k))
    w, h = m.size
    classes = nearest_town_zones(m, [seismic_zone(t.seismic) for t in towns],
                                 [c for _, _, c in SEISMIC_ZONES])
    m.draw_borders()
    m.draw_caption("Сеизмични зони: всяко място е в зоната на най-близкия град (по Kc от таблицата)")
    m.draw_neighbour_names()
    m.draw_towns(lambda t: t.name)
    # Kc labels, one in every area big enough to hold one.
    small = classes.resize((w, h), Image.NEAREST)
    # Areas joined only through a narrow neck count as separate areas for labelling.
    inside = m.bg.point(lambda v: 255 if v >= 128 else 0)
    cores = Image.new("L", (w, h), 0)
    for z in range(1, len(SEISMIC_ZONES) + 1):
        zone = ImageChops.multiply(small.point(lambda v, z=z: 255 if v == z else 0), inside)
        cores.paste(z, mask=zone.filter(ImageFilter.MinFilter(odd(11 * k))))
    f = font(m.layout.px(12), bold=True)
    asc, desc = f.getmetrics()
    d = ImageDraw.Draw(m.img)
    frame = (4 * k, 4 * k, w - 4 * k, h - 4 * k)
    for cls, pix in components(cores, cores.point(lambda v: 255 if v else 0)):
        _, kc, _ = SEISMIC_ZONES[cls - 1]
        text = f"Kc={kc:.2f}"
        size = (f.getlength(text) + 10 * k, asc + desc + 4 * k)
        box = place_zone_label(pix, w, size, m.label_boxes + m.obstacles, frame, k)
        if box is None:
            continue
        d.rounded_rectangle(box, radius=4 * k, fill=rgb("#ffffff"), outline=rgb("#555555"), width=k)
        d.text(((box[0] + box[2]) / 2, (box[1] + box[3]) / 2), text, font=f, fill=rgb(TEXT), anchor="mm")
        m.label_boxes.append(box)
    m.clear_cut()
    return m.img


def seismic_key(k=1):
    w, h = 152 * k, 365 * k
    img = Image.new("RGB", (w, h), rgb("#ffffff"))
    d = ImageDraw.Draw(img)
    ft = font(15 * k, bold=True)
    d.text((w // 2, 6 * k), "Сеизмични", font=ft, fill=rgb(TEXT), anchor="ma")
    d.text((w // 2, 24 * k), "зони", font=ft, fill=rgb(TEXT), anchor="ma")
    fi, fk, fv = font(22 * k, bold=True), font(16 * k), font(17 * k, bold=True)
    top, bottom = 52 * k, h - 6 * k
    n = len(SEISMIC_ZONES)
    row = (bottom - top) / n
    # Strongest zone on top.
    for j in range(n):
        name, kc, colour = SEISMIC_ZONES[n - 1 - j]
        y0 = round(top + j * row)
        y1 = round(top + (j + 1) * row) - 8 * k
        d.rectangle((6 * k, y0, 58 * k + k - 1, y1 + k - 1), fill=rgb(colour), outline=rgb("#444444"), width=k)
        cy = (y0 + y1 + k - 1) / 2
        d.text((32 * k, cy), name, font=fi, fill=rgb("#ffffff" if kc > 0.2 else TEXT), anchor="mm")
        d.text((68 * k, cy - 11 * k), "Kc", font=fk, fill=rgb(TEXT), anchor="lm")
        d.text((68 * k, cy + 11 * k), f"{kc:.2f}", font=fv, fill=rgb(TEXT), anchor="lm")
    return img


def wind_map(atlas, towns, k=1):
    m = MapPicture(atlas, towns, WIND_LAYOUT.at(k))
    nearest_town_zones(m, [wind_band(t.wind) for t in towns], [c for _, c in WIND_BANDS])
    m.draw_borders()
    m.draw_caption("Вятър: всяко място е в зоната на най-близкия град (по vb,0 от таблицата)")
    wind_legend(m)
    m.draw_neighbour_names()
    m.draw_towns(lambda t: t.name)
    m.clear_cut()
    return m.img


def wind_legend(m):
    """The key of the three bands, in the bottom right corner above the caption band."""
    w, h = m.size
    k = m.layout.k
    ft, f = font(12 * k, bold=True), font(12 * k)
    title = "Базова скорост vb,0"
    lw = max(ft.getlength(title), max(f.getlength(t) for t, _ in WIND_BANDS) + 30 * k) + 16 * k
    row = 19 * k
    lh = 26 * k + row * len(WIND_BANDS)
    x1, y1 = w - 6 * k, m.band_top - 6 * k
    box = (x1 - lw, y1 - lh, x1, y1)
    d = ImageDraw.Draw(m.img)
    d.rectangle(box, fill=rgb("#ffffff"), outline=rgb("#8a8a8a"), width=k)
    d.text((box[0] + 8 * k, box[1] + 6 * k), title, font=ft, fill=rgb(TEXT), anchor="la")
    for i, (text, colour) in enumerate(reversed(WIND_BANDS)):
        y = box[1] + 26 * k + i * row
        d.rectangle((box[0] + 8 * k, y, box[0] + 30 * k + k - 1, y + 13 * k + k - 1), fill=rgb(colour),
                    outline=rgb("#555555"), width=k)
        d.text((box[0] + 38 * k, y + 7 * k), text, font=f, fill=rgb(TEXT), anchor="lm")
    m.obstacles.append(box)
