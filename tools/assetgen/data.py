"""The town data behind the maps: positions (GeoNames) and the table's design values."""

import csv
from dataclasses import dataclass


@dataclass(frozen=True)
class Town:
    name: str
    lat: float
    lon: float
    st: str     # ground snow load, kN/m², as the table writes it
    kc: str     # seismic coefficient
    vb0: str    # basic wind velocity, m/s
    qb0: str    # basic wind velocity pressure, kN/m²

    @property
    def snow(self):
        return float(self.st)

    @property
    def seismic(self):
        return float(self.kc)

    @property
    def wind(self):
        return float(self.vb0)


def read_rows(path):
    """Rows of a CSV file whose leading comment lines start with '#', as dicts."""
    with open(path, encoding="utf-8", newline="") as f:
        lines = [line for line in f if not line.startswith("#")]
    return list(csv.DictReader(lines))


def load_towns(positions_path, values_path):
    """The towns of the table in table order, each with its position and values.

    Every town of the table must have a position and vice versa."""
    positions = {r["name"]: r for r in read_rows(positions_path)}
    towns = []
    for r in read_rows(values_path):
        name = r["name"]
        if name not in positions:
            raise ValueError(f"no position for {name}")
        p = positions.pop(name)
        towns.append(Town(name, float(p["lat"]), float(p["lon"]),
                          r["st"], r["kc"], r["vb0"], r["qb0"]))
    if positions:
        raise ValueError("positions without table values: " + ", ".join(sorted(positions)))
    return towns
