#!/usr/bin/python3
"""Reads the slab window's workbooks back with readers we did not write:

    slab_readback.py xlrd        <folder>   # Debian's python3-xlrd
    slab_readback.py libreoffice <folder>   # soffice --convert-to csv

<folder> holds the files that test_slab_readback wrote through the window's
Save buttons. A missing reader is a failure, not a skip. Exit status 0 only
if every check passes."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from readers import Checks, compare_rows, import_xlrd, libreoffice_csv  # noqa: E402

# --- What the files hold ------------------------------------------------------
# Cells by row: str a text cell, float a number cell, None an empty cell (a
# blank cell with its fill where the window draws it filled).

PERMANENT_HEADINGS = ["Пласт", "Дебелина [m]", "kN/m3", "gн kN/m2", "yf", "g kN/m2"]
LIVE_HEADINGS = ["Експлоатационни товари", "vn kN/m2", "yf", "v kN/m2", "yn", "v kN/m2"]
ROOMS = [
    ("Помещения в жил.сгради и хотели", 1.5, 1.95),
    ("Гаражи за леки автомобили", 2.0, 2.6),
    ("Стълбища,балкони,офиси", 3.0, 3.9),
    ("Помещения в сграда с места за зрители", 4.0, 5.2),
    ("Зали,салони,магазини", 5.0, 6.5),
    ("зони на струпване на хора,складове", 7.5, 9.75),
]


def live(yn, last):
    return [LIVE_HEADINGS] + [[use, vn, 1.3, v, yn, w] for (use, vn, v), w in zip(ROOMS, last)]


FILES = {
    "permanent-start.xls": [
        PERMANENT_HEADINGS,
        ["Замазка", 0.03, 21.0, 0.63, 1.35, 0.8505],
        ["Мазилка", 0.03, 18.0, 0.54, 1.35, 0.729],
        ["Паркет", 0.05, 7.0, 0.35, 1.35, 0.4725],
        [None, None, None, 1.52, None, 2.052],
    ],
    "permanent-marble.xls": [
        PERMANENT_HEADINGS,
        ["Замазка", 0.03, 21.0, 0.63, 1.35, 0.8505],
        ["Мазилка", 0.03, 18.0, 0.54, 1.35, 0.729],
        ["Мрамор", 0.03, 28.0, 0.84, 1.35, 1.134],
        [None, None, None, 2.01, None, 2.7135],
    ],
    # "почва" picked without Calculate: its loads are still those of parquet.
    "permanent-stale.xls": [
        PERMANENT_HEADINGS,
        ["Замазка", None, 21.0, 0.63, 1.35, 0.8505],
        ["Мазилка", 0.03, 18.0, 0.54, "1,5", 0.729],
        ["почва", 0.2, 18.0, 0.35, 1.35, 0.4725],
        [None, None, None, 1.52, None, 2.052],
    ],
    "live-start.xls": live(1.1, [2.145, 2.86, 4.29, 5.72, 7.15, 10.725]),
    "live-category-III.xls": live(0.9, [1.755, 2.34, 3.51, 4.68, 5.85, 8.775]),
}

WIDTHS_PX = [250, 70, 70, 70, 70, 70]
ROW_HEIGHT_PX = 22


def shown(v):
    """The text LibreOffice shows for a cell in its General format."""
    if v is None:
        return ""
    if isinstance(v, str):
        return v
    return str(int(v)) if v == int(v) else repr(v)


check = Checks()


def check_files(folder):
    present = sorted(n for n in os.listdir(folder) if n.endswith(".xls"))
    check(present == sorted(FILES), "files %r, want %r" % (present, sorted(FILES)))


# --- xlrd ----------------------------------------------------------------------

def read_xlrd(folder):
    xlrd = import_xlrd("slab_readback.py")
    for name, cells in FILES.items():
        book = xlrd.open_workbook(os.path.join(folder, name), formatting_info=True)
        check(book.sheet_names() == ["Sheet1"], "%s: sheet names %r" % (name, book.sheet_names()))
        sh = book.sheet_by_index(0)
        check(sh.nrows == len(cells) and sh.ncols == 6, "%s: %d x %d cells" % (name, sh.nrows, sh.ncols))
        check(sh.show_grid_lines == 1, "%s: grid lines hidden" % name)
        for c, px in enumerate(WIDTHS_PX):
            # Excel's unit: 1/256 of the digit width, 6 px for 8-pt Tahoma at 96 dpi.
            w = sh.colinfo_map[c].width if c in sh.colinfo_map else None
            check(w is not None and abs(w * 6 / 256 - px) < 0.5, "%s: column %d width %r" % (name, c, w))
        for r in range(len(cells)):
            h = sh.rowinfo_map[r].height if r in sh.rowinfo_map else None
            check(h == ROW_HEIGHT_PX * 15, "%s: row %d height %r twips" % (name, r, h))

        for r, row in enumerate(cells):
            for c, want in enumerate(row):
                where = "%s [%d,%d]" % (name, c, r)
                if r >= sh.nrows or c >= sh.ncols:
                    check(want is None, where + ": missing")
                    continue
                cell = sh.cell(r, c)
                fixed = c == 0 or r == 0
                # Headings in the button face colour, body rows banded from the first one.
                if fixed:
                    fill = (240, 240, 240)
                elif (r - 1) % 2 == 0:
                    fill = (227, 227, 227)
                else:
                    fill = None
                if want is None and fill is None:
                    # White on screen: no record, the sheet's grid lines show.
                    check(cell.ctype == xlrd.XL_CELL_EMPTY, where + ": not empty but %r" % cell)
                    continue
                if want is None:
                    # Filled on screen: a blank cell that keeps the fill.
                    check(cell.ctype == xlrd.XL_CELL_BLANK, where + ": not blank but %r" % cell)
                elif isinstance(want, str):
                    check(cell.ctype == xlrd.XL_CELL_TEXT and cell.value == want,
                          where + ": want text %r, got %r %r" % (want, cell.ctype, cell.value))
                else:
                    check(cell.ctype == xlrd.XL_CELL_NUMBER and cell.value == want,
                          where + ": want number %r, got %r %r" % (want, cell.ctype, cell.value))

                xf = book.xf_list[cell.xf_index]
                font = book.font_list[xf.font_index]
                check(font.name == "Tahoma" and font.height == 160, where + ": font %s %d" % (font.name, font.height))
                check((font.weight == 700) if fixed else (font.weight == 400),
                      where + ": weight %d, want %s" % (font.weight, "bold" if fixed else "normal"))
                # Both grids: every cell centred, at the bottom.
                got_align = (xf.alignment.hor_align, xf.alignment.vert_align)
                check(got_align == (2, 2), where + ": alignment %r, want centred, bottom" % (got_align,))
                bg = xf.background
                got = book.colour_map.get(bg.pattern_colour_index) if bg.fill_pattern == 1 else None
                check(bg.fill_pattern == (1 if fill else 0) and got == fill,
                      where + ": fill pattern %d colour %r, want %r" % (bg.fill_pattern, got, fill))


# --- LibreOffice -------------------------------------------------------------

def read_libreoffice(folder):
    sheets, output = libreoffice_csv("slab_readback.py", [os.path.join(folder, n) for n in FILES])
    for name, cells in FILES.items():
        if sheets[name] is None:
            check(False, "%s: LibreOffice wrote no CSV (%s)" % (name, output))
            continue
        compare_rows(check, name, sheets[name], [[shown(v) for v in row] for row in cells])


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("xlrd", "libreoffice"):
        sys.exit(__doc__)
    folder = sys.argv[2]
    check_files(folder)
    (read_xlrd if sys.argv[1] == "xlrd" else read_libreoffice)(folder)
    check.finish(sys.argv[1])


if __name__ == "__main__":
    main()
