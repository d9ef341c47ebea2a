"""Checks of the rules the pictures are drawn by. Run: python3 -m unittest discover -s tools/tests

The check of the towns against the real outline needs the world-atlas file; it runs when
VELTORA_COUNTRIES names it (tools/make-assets.sh sets it)."""

import os
import sys
import unittest
import xml.etree.ElementTree as ET

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, TOOLS)

from assetgen import draw, labels, maps, qrc, topo  # noqa: E402
from assetgen.data import load_towns  # noqa: E402

TOWNS = load_towns(os.path.join(TOOLS, "data", "towns.csv"), os.path.join(TOOLS, "data", "town-values.csv"))


class TopoJsonDecoding(unittest.TestCase):
    # A quantised topology of two squares sharing one edge: arc 0 is the shared edge,
    # arcs 1 and 2 the outer sides. Scale 0.5, translate (10, 20).
    TOPOLOGY = {
        "transform": {"scale": [0.5, 0.5], "translate": [10, 20]},
        "arcs": [
            [[2, 0], [0, 2]],                       # (2,0) -> (2,2)
            [[2, 2], [-2, 0], [0, -2], [2, 0]],     # (2,2) -> (0,2) -> (0,0) -> (2,0)
            [[2, 0], [2, 0], [0, 2], [-2, 0]],      # (2,0) -> (4,0) -> (4,2) -> (2,2)
        ],
    }

    def test_rings(self):
        arcs = topo.decode_arcs(self.TOPOLOGY)
        cases = [
            ("left square", [1, 0], [(11, 21), (10, 21), (10, 20), (11, 20), (11, 21)]),
            ("right square", [2, ~0], [(11, 20), (12, 20), (12, 21), (11, 21), (11, 20)]),
        ]
        for name, ring, expected in cases:
            with self.subTest(name):
                self.assertEqual(topo.ring_points(ring, arcs), expected)

    def test_point_in_polygon(self):
        arcs = topo.decode_arcs(self.TOPOLOGY)
        polys = topo.geometry_polygons({"type": "Polygon", "arcs": [[1, 0]]}, arcs)
        cases = [((10.5, 20.5), True), ((11.5, 20.5), False), ((10.5, 21.5), False), ((9.9, 20.5), False)]
        for (lon, lat), inside in cases:
            with self.subTest(point=(lon, lat)):
                self.assertEqual(topo.point_in_polygons(lon, lat, polys), inside)


class SnowScale(unittest.TestCase):
    def test_classes(self):
        cases = [(0.3, 0), (0.56, 0), (0.6, 0), (0.61, 1), (1.0, 2), (1.01, 3), (1.58, 5),
                 (2.0, 7), (2.04, 8), (2.4, 8), (3.0, 9), (3.7, 10), (3.71, 11), (5.0, 11)]
        for value, cls in cases:
            with self.subTest(value=value):
                self.assertEqual(maps.snow_class(value), cls)
        with self.assertRaises(ValueError):
            maps.snow_class(5.01)

    def test_key_labels(self):
        self.assertEqual(maps.snow_key_labels(), [
            "≤ 0.6", "0.6–0.8", "0.8–1.0", "1.0–1.2", "1.2–1.4", "1.4–1.6", "1.6–1.8",
            "1.8–2.0", "2.0–2.4", "2.4–3.0", "3.0–3.7", "3.7–5"])

    def test_key_colour_lies_in_its_class(self):
        # The key shows each class by the colour of a value inside that class, so the map's
        # colour of any value of the class is close to the key's field.
        for i in range(len(maps.SNOW_BOUNDS)):
            with self.subTest(cls=i):
                self.assertEqual(maps.snow_class(maps.snow_midpoint(i)), i)
                p = maps.snow_position(maps.snow_midpoint(i))
                self.assertTrue(i <= p < i + 1, p)

    def test_scale_runs_from_dark_blue_to_brown(self):
        cases = [  # value, test on (r, g, b)
            (0.4, "dark blue", lambda r, g, b: b > 100 and r < 60 and g < 60),
            (1.3, "green", lambda r, g, b: g > r and g > b),
            (1.7, "yellow", lambda r, g, b: r > 200 and g > 180 and b < 120),
            (3.2, "red", lambda r, g, b: r > 150 and g < 80 and b < 80),
            (5.0, "brown", lambda r, g, b: 80 < r < 140 and g < 70 and b < 40),
        ]
        for value, name, ok in cases:
            with self.subTest(value=value, expected=name):
                self.assertTrue(ok(*maps.snow_colour(value)), maps.snow_colour(value))

    def test_colour_grows_monotonically_along_the_scale(self):
        positions = [maps.snow_position(0.4 + i * 0.01) for i in range(461)]
        self.assertEqual(positions, sorted(positions))
        self.assertEqual((positions[0], positions[-1]), (0.0, 12.0))


class Zones(unittest.TestCase):
    def test_seismic_zone_of_table_texts(self):
        cases = [("0.05", "VI"), ("0.1", "VII"), ("0.10", "VII"), ("0.15", "VIII"), ("0.27", "IX")]
        for text, intensity in cases:
            with self.subTest(kc=text):
                self.assertEqual(maps.SEISMIC_ZONES[maps.seismic_zone(float(text))][0], intensity)
        for text in ("0.2", "0", "0.270001"):
            with self.subTest(kc=text), self.assertRaises(ValueError):
                maps.seismic_zone(float(text))

    def test_wind_bands(self):
        cases = [(24.0, 0), (24.99, 0), (25.0, 1), (27.7, 1), (30.0, 1), (30.01, 2), (35.8, 2)]
        for v, band in cases:
            with self.subTest(vb0=v):
                self.assertEqual(maps.wind_band(v), band)

    def test_every_table_value_has_a_zone(self):
        for t in TOWNS:
            with self.subTest(town=t.name):
                maps.seismic_zone(t.seismic)
                maps.snow_class(t.snow)
                maps.wind_band(t.wind)


class Interpolation(unittest.TestCase):
    POINTS = [(0.0, 0.0), (10.0, 0.0), (0.0, 10.0), (7.0, 7.0)]
    VALUES = [1.0, 2.0, 3.0, 0.5]

    def test_exact_at_the_towns(self):
        for p, v in zip(self.POINTS, self.VALUES):
            with self.subTest(point=p):
                self.assertEqual(maps.idw(p[0], p[1], self.POINTS, self.VALUES), v)

    def test_between_the_towns(self):
        for x, y in ((5.0, 0.0), (3.0, 3.0), (100.0, 100.0), (-50.0, 4.0)):
            with self.subTest(point=(x, y)):
                v = maps.idw(x, y, self.POINTS, self.VALUES)
                self.assertTrue(min(self.VALUES) <= v <= max(self.VALUES))
        # Halfway between two towns, with the others far off: the mean of the two.
        v = maps.idw(5.0, 0.0, [(0.0, 0.0), (10.0, 0.0), (5.0, 1e6)], [1.0, 2.0, 9.0])
        self.assertAlmostEqual(v, 1.5, places=6)

    def test_image_matches_the_pointwise_rule(self):
        from PIL import Image
        mask = Image.new("L", (12, 12), 255)
        pts = [(2.5, 2.5), (9.5, 4.5), (5.5, 10.5)]
        vals = [1.0, 2.0, 4.0]
        img = maps.idw_image(pts, vals, mask)
        for x, y in ((2, 2), (0, 11), (7, 6), (11, 0), (9, 4)):
            with self.subTest(pixel=(x, y)):
                self.assertAlmostEqual(img.getpixel((x, y)), maps.idw(x + 0.5, y + 0.5, pts, vals), places=4)


class NearestTownCells(unittest.TestCase):
    def test_cells_hold_exactly_the_points_nearest_to_their_town(self):
        towns = [(10.0, 10.0), (50.0, 12.0), (30.0, 40.0), (80.0, 70.0), (20.0, 75.0)]
        cells = maps.voronoi_cells(towns, (0, 0, 100, 100))
        for gx in range(1, 100, 7):
            for gy in range(1, 100, 7):
                d = [(gx - tx) ** 2 + (gy - ty) ** 2 for tx, ty in towns]
                nearest = d.index(min(d))
                inside = [i for i, c in enumerate(cells)
                          if topo.point_in_ring(gx, gy, c + [c[0]])]
                with self.subTest(point=(gx, gy)):
                    self.assertEqual(inside, [nearest])


class LabelPlacement(unittest.TestCase):
    def test_labels_keep_clear_of_each_other_and_of_dots(self):
        # Crowded layouts where a free place exists for every label.
        cases = {
            "row": [(100, 100), (130, 100), (160, 100), (190, 100)],
            "column": [(100, 100), (100, 118), (100, 136), (100, 154)],
            "cluster": [(200, 200), (215, 210), (190, 220), (230, 195), (205, 232)],
        }
        for name, dots in cases.items():
            items = [dict(x=x, y=y, w=44, h=12, gap=6, r=3) for x, y in dots]
            boxes, _ = labels.place_labels(items, (0, 0, 400, 400))
            with self.subTest(name):
                for i, a in enumerate(boxes):
                    for j, b in enumerate(boxes):
                        if i < j:
                            self.assertEqual(labels.overlap(a, b), 0, (i, j))
                    for j, (x, y) in enumerate(dots):
                        if i != j:
                            self.assertEqual(labels.overlap(a, (x - 3, y - 3, x + 3, y + 3)), 0, (i, j))

    def test_label_leaves_a_frame_edge_and_obstacles(self):
        items = [dict(x=395, y=50, w=40, h=12, gap=5, r=3)]
        boxes, places = labels.place_labels(items, (0, 0, 400, 400))
        self.assertIn(places[0], ("W", "NW", "SW"))
        boxes, places = labels.place_labels([dict(x=100, y=100, w=40, h=12, gap=5, r=3)],
                                            (0, 0, 400, 400), obstacles=[(100, 80, 200, 120)])
        self.assertEqual(labels.overlap(boxes[0], (100, 80, 200, 120)), 0)


class ShownStrips(unittest.TestCase):
    def test_fit_is_the_program_picture_box_fit(self):
        # The same cases as the program's own test of its picture box.
        cases = [
            ((1207, 758), (751, 479), (0, 3, 751, 472)),
            ((978, 653), (751, 479), (17, 0, 717, 479)),
            ((751, 503), (751, 479), (18, 0, 715, 479)),
            ((152, 365), (120, 309), (0, 10, 120, 288)),
        ]
        for picture, box, fit in cases:
            with self.subTest(picture=picture):
                self.assertEqual(maps.fit_rect(picture, box), fit)

    def test_cut_rows_cover_what_lies_off_the_page(self):
        # (picture, box on a 462 high page, rows cut at top and bottom)
        cases = [
            ((1207, 758), (2, -8, 751, 479), (12, 12)),   # 5 px above, 5 below, 2 more each for smoothing
            ((978, 653), (10, 0, 751, 479), (0, 26)),     # 17 px below
            ((751, 503), (10, -21, 751, 479), (25, 0)),   # 21 px above
            ((751, 503), (10, 0, 751, 400), (0, 0)),      # wholly on the page: nothing cut
        ]
        for picture, box, cut in cases:
            with self.subTest(picture=picture, box=box):
                self.assertEqual(maps.cut_rows(picture, box, page_height=462), cut)

    def test_double_layout_scales_everything(self):
        double = maps.SEISMIC_LAYOUT.at(2)
        self.assertEqual(double.size, (1956, 1306))
        self.assertEqual(double.cut, tuple(2 * v for v in maps.SEISMIC_LAYOUT.cut))
        self.assertEqual(double.area, tuple(2 * v for v in maps.SEISMIC_LAYOUT.area))
        self.assertAlmostEqual(double.px(10), 2 * maps.SEISMIC_LAYOUT.px(10), delta=1)   # text sizes too


class UnfilteredPng(unittest.TestCase):
    def test_same_pixels_and_filter_0_on_every_row(self):
        import io
        import zlib
        from PIL import Image
        for mode, colours in (("RGB", [(255, 0, 0), (0, 128, 255)]), ("RGBA", [(10, 20, 30, 0), (200, 100, 50, 128)])):
            with self.subTest(mode=mode):
                img = Image.new(mode, (5, 3), colours[0])
                img.putpixel((2, 1), colours[1])
                data = draw.unfiltered_png(img)
                back = Image.open(io.BytesIO(data))
                self.assertEqual(back.mode, mode)
                self.assertEqual(list(back.getdata()), list(img.getdata()))
                start = data.index(b"IDAT") + 4
                length = int.from_bytes(data[start - 8:start - 4], "big")
                rows = zlib.decompress(data[start:start + length])
                stride = 1 + 5 * len(mode)
                self.assertEqual([rows[y * stride] for y in range(3)], [0, 0, 0])


class ResourceFile(unittest.TestCase):
    def test_lists_every_picture_under_prefix_root(self):
        paths = ["maps/snow.png", "splash.png", "buttons/exit-24.png", "icons/veltora-256.png"]
        root = ET.fromstring(qrc.qrc_text(paths).split("\n", 1)[1])
        res = root.findall("qresource")
        self.assertEqual([r.get("prefix") for r in res], ["/"])
        self.assertEqual(sorted(f.text for f in res[0].findall("file")), sorted(paths))


class TownData(unittest.TestCase):
    def test_table_and_positions(self):
        names = [t.name for t in TOWNS]
        self.assertEqual(len(names), 30)
        self.assertEqual(len(set(names)), 30)
        for t in TOWNS:
            with self.subTest(town=t.name):
                self.assertTrue(41.2 < t.lat < 44.3 and 22.3 < t.lon < 28.7)

    @unittest.skipUnless(os.environ.get("VELTORA_COUNTRIES"), "needs the world-atlas file")
    def test_every_town_lies_in_the_outline(self):
        atlas = topo.Atlas(os.environ["VELTORA_COUNTRIES"])
        bulgaria = atlas.polygons(maps.BULGARIA)
        for t in TOWNS:
            with self.subTest(town=t.name):
                self.assertTrue(topo.point_in_polygons(t.lon, t.lat, bulgaria))
        self.assertFalse(topo.point_in_polygons(26.1, 44.43, bulgaria))   # Bucharest


if __name__ == "__main__":
    unittest.main()
