"""Reading country outlines from a TopoJSON topology (world-atlas, Natural Earth data).

A TopoJSON file stores every border line once, as an "arc"; a polygon ring is a list of
arc indexes, where a negative index ~i means arc i walked backwards. A quantised topology
stores the arcs' points as integer deltas, which the "transform" turns back into degrees.
"""

import json


def decode_arcs(topology):
    """All arcs of the topology as lists of (lon, lat) tuples in degrees."""
    transform = topology.get("transform")
    arcs = []
    for arc in topology["arcs"]:
        if transform is None:
            arcs.append([(float(p[0]), float(p[1])) for p in arc])
            continue
        (sx, sy), (tx, ty) = transform["scale"], transform["translate"]
        x = y = 0
        points = []
        for p in arc:
            x += p[0]
            y += p[1]
            points.append((x * sx + tx, y * sy + ty))
        arcs.append(points)
    return arcs


def ring_points(ring, arcs):
    """Stitch one ring (a list of arc indexes) into a closed list of points.

    Consecutive arcs share their joining point, so it is kept only once."""
    points = []
    for index in ring:
        arc = arcs[index] if index >= 0 else list(reversed(arcs[~index]))
        points.extend(arc if not points else arc[1:])
    return points


def geometry_polygons(geometry, arcs):
    """A geometry as a list of polygons; a polygon is a list of rings, the exterior first."""
    kind = geometry.get("type")
    if kind == "Polygon":
        polys = [geometry["arcs"]]
    elif kind == "MultiPolygon":
        polys = geometry["arcs"]
    else:
        return []
    return [[ring_points(ring, arcs) for ring in poly] for poly in polys]


class Atlas:
    """The countries of a world-atlas topology, by numeric ISO 3166 id (or "name:" + name)."""

    def __init__(self, path):
        with open(path, encoding="utf-8") as f:
            topology = json.load(f)
        arcs = decode_arcs(topology)
        self.countries = {}
        self.names = {}
        for geometry in topology["objects"]["countries"]["geometries"]:
            name = geometry.get("properties", {}).get("name", "")
            # A few territories (Kosovo among them) carry a name but no numeric id.
            cid = geometry.get("id") or "name:" + name
            self.countries[cid] = geometry_polygons(geometry, arcs)
            self.names[cid] = name

    def polygons(self, cid):
        return self.countries[cid]

    def near(self, west, south, east, north):
        """Ids of the countries whose extent meets the given box, in id order."""
        found = []
        for cid in sorted(self.countries):
            for poly in self.countries[cid]:
                xs = [p[0] for p in poly[0]]
                ys = [p[1] for p in poly[0]]
                if min(xs) <= east and max(xs) >= west and min(ys) <= north and max(ys) >= south:
                    found.append(cid)
                    break
        return found


def point_in_ring(lon, lat, ring):
    """Even-odd test of a point against one closed ring."""
    inside = False
    n = len(ring)
    j = n - 1
    for i in range(n):
        xi, yi = ring[i]
        xj, yj = ring[j]
        if (yi > lat) != (yj > lat):
            x_cross = xi + (lat - yi) * (xj - xi) / (yj - yi)
            if lon < x_cross:
                inside = not inside
        j = i
    return inside


def point_in_polygons(lon, lat, polygons):
    for poly in polygons:
        if point_in_ring(lon, lat, poly[0]) and not any(point_in_ring(lon, lat, hole) for hole in poly[1:]):
            return True
    return False
