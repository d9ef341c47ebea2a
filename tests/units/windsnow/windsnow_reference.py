#!/usr/bin/env python3
"""Wind and snow tables of a place, computed apart from the program: Python
floats (IEEE doubles) with math.log and math.pow, and every cell rounded to
hundredths by the decimal module from the double's exact value.

Reads lines "town<TAB>vb,0<TAB>sk" (the town table's texts) on stdin; writes
for each town and each Ce of 0.8, 1.0 and 1.2 the lines
  wind <town> <z> <qp for categories 0, I, II, III, IV>
  snow <town> <Ce> <α> <μ1> <s> <0.5·s>
separated by tabs.

With --check <file>: the file holds what the program computed (written by
test_windsnow_table, on any CPU): lines "town<TAB>name<TAB>vb,0<TAB>sk", then
the program's cells in the lines above; every line must be as computed here.
"""
import math
import sys
from decimal import Decimal, ROUND_HALF_EVEN

TERRAINS = [(0.003, 1.0), (0.01, 1.0), (0.05, 2.0), (0.3, 5.0), (1.0, 10.0)]
HEIGHTS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 18, 20, 25, 30, 35, 40, 45, 50]


def hundredths(x):
    return str(Decimal(x).quantize(Decimal("0.01"), rounding=ROUND_HALF_EVEN))


def qp(vb0, z, z0, zmin):
    kr = 0.19 * math.pow(z0 / 0.05, 0.07)
    ln = math.log(max(float(z), zmin) / z0)
    vm = kr * ln * vb0
    return (1.0 + 7.0 * (1.0 / ln)) * 0.5 * 1.25 * (vm * vm) / 1000.0


def mu1(alpha):
    if alpha <= 30:
        return 0.8
    return 0.8 * (60.0 - alpha) / 30.0 if alpha < 60 else 0.0


def tables(town_lines):
    out = []
    for line in town_lines:
        if not line:
            continue
        town, vb0_text, sk_text = line.split("\t")
        vb0, sk = float(vb0_text), float(sk_text)
        for z in HEIGHTS:
            out.append("\t".join(["wind", town, str(z)] + [hundredths(qp(vb0, z, z0, zmin)) for z0, zmin in TERRAINS]))
        for ce_text in ("0.8", "1.0", "1.2"):
            ce = float(ce_text)
            for alpha in range(0, 61, 5):
                m = mu1(alpha)
                s = m * ce * 1.0 * sk
                out.append("\t".join(["snow", town, ce_text, str(alpha), hundredths(m), hundredths(s),
                                      hundredths(0.5 * s)]))
    return out


def check(path):
    lines = open(path, encoding="utf-8").read().splitlines()
    towns = [line.split("\t", 1)[1] for line in lines if line.startswith("town\t")]
    got = [line for line in lines if line and not line.startswith("town\t")]
    want = tables(towns)
    if len(towns) != 30:
        print(f"{len(towns)} towns in {path}, not 30")
        return 1
    wrong = [(g, w) for g, w in zip(got, want) if g != w]
    for g, w in wrong[:20]:
        print(f"program: {g}\nPython:  {w}")
    if len(got) != len(want):
        print(f"{len(got)} lines from the program, {len(want)} computed here")
        return 1
    cells = sum(len(line.split("\t")) - (3 if line.startswith("wind") else 4) for line in want)
    print(f"{len(towns)} towns, {cells} cells: {len(wrong)} lines differ")
    return 1 if wrong else 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        return check(sys.argv[2])
    sys.stdout.write("\n".join(tables(sys.stdin.read().splitlines())) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
