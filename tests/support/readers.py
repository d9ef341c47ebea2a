"""Shared plumbing of the read-back checks: readers we did not write (Debian's
python3-xlrd, LibreOffice headless) open the workbooks the program wrote, and
every check is counted.

    from readers import Checks, SheetLook, check_xlrd_sheet, libreoffice_csv, compare_rows
"""
import csv
import math
import os
import shutil
import subprocess
import sys
import tempfile


class Checks:
    """Counts passed checks and keeps the failed ones."""

    def __init__(self):
        self.passes = 0
        self.failures = []

    def __call__(self, ok, what):
        if ok:
            self.passes += 1
        else:
            self.failures.append(what)

    def finish(self, reader):
        for f in self.failures:
            print("FAIL", f)
        print("%s: %d passed, %d failed" % (reader, self.passes, len(self.failures)))
        sys.exit(1 if self.failures else 0)


def import_xlrd(script):
    try:
        import xlrd
        return xlrd
    except ImportError:
        sys.exit("%s: python3-xlrd is missing (apt-get install python3-xlrd)" % script)


def libreoffice_csv(script, paths):
    """Converts each workbook to UTF-8 CSV with LibreOffice headless; returns
    {file name: rows, or None when LibreOffice wrote no CSV} and LibreOffice's
    own output for the messages."""
    soffice = shutil.which("soffice") or shutil.which("libreoffice")
    if not soffice:
        sys.exit("%s: LibreOffice is missing (apt-get install libreoffice-calc-nogui)" % script)
    with tempfile.TemporaryDirectory(prefix="readback-") as work:
        out = os.path.join(work, "csv")
        profile = "file://" + os.path.join(work, "profile")  # its own profile: other instances may run
        proc = subprocess.run([soffice, "-env:UserInstallation=" + profile, "--headless", "--convert-to",
                               "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", out] + list(paths),
                              capture_output=True, text=True, timeout=600)
        result = {}
        for path in paths:
            name = os.path.basename(path)
            csv_path = os.path.join(out, os.path.splitext(name)[0] + ".csv")
            if os.path.exists(csv_path):
                with open(csv_path, newline="", encoding="utf-8") as f:
                    result[name] = list(csv.reader(f))
            else:
                result[name] = None
        return result, "exit %d: %s %s" % (proc.returncode, proc.stdout, proc.stderr)


def short(v):
    r = repr(v)
    return r if len(r) < 60 else r[:40] + "...(%d chars)" % len(v)


def compare_rows(check, name, rows, want):
    """Every cell of the CSV rows against the texts wanted, row by row."""
    check(len(rows) == len(want), "%s: %d CSV rows, want %d" % (name, len(rows), len(want)))
    for r, (got_row, want_row) in enumerate(zip(rows, want)):
        for c in range(max(len(got_row), len(want_row))):
            g = got_row[c] if c < len(got_row) else None
            w = want_row[c] if c < len(want_row) else None
            check(g == w, "%s [%d,%d]: LibreOffice shows %s, want %s" % (name, c, r, short(g), short(w)))


class SheetLook:
    """How the window draws a table, as the workbook must carry it: which
    cells are headings (bold, filled), which rows are banded, the alignment
    (xlrd's codes: horizontal 1 left, 2 centre, 3 right; vertical 0 top,
    1 centre, 2 bottom), column widths and row height in pixels, merged ranges
    as xlrd lists them (row, row end, column, column end)."""

    HEADING_FILL = (240, 240, 240)
    BAND_FILL = (227, 227, 227)

    def __init__(self, fixed_cols, fixed_rows, banded, widths_px, row_px, align, merges=()):
        self.fixed_cols, self.fixed_rows, self.banded = fixed_cols, fixed_rows, banded
        self.widths_px, self.row_px, self.align, self.merges = widths_px, row_px, align, sorted(merges)

    def fixed(self, c, r):
        return c < self.fixed_cols or r < self.fixed_rows

    def fill(self, c, r):
        if self.fixed(c, r):
            return self.HEADING_FILL
        if self.banded and (r - self.fixed_rows) % 2 == 0:
            return self.BAND_FILL
        return None

    def covered(self, c, r):
        """A cell of a merged range other than its first one."""
        return any(r0 <= r < r1 and c0 <= c < c1 and (r, c) != (r0, c0) for r0, r1, c0, c1 in self.merges)


def check_xlrd_sheet(check, xlrd, book, name, cells, look):
    """Every cell of the first sheet against the wanted cells (str a text cell,
    float a number cell, None an empty one) and the look: an empty cell that the
    window draws filled is a blank cell with its format, an empty white one has
    no record; fonts, fills, borders, alignment, widths and heights."""
    check(book.sheet_names() == ["Sheet1"], "%s: sheet names %r" % (name, book.sheet_names()))
    sh = book.sheet_by_index(0)
    check(sh.show_grid_lines == 1, "%s: grid lines hidden" % name)
    check(sh.nrows == len(cells) and sh.ncols == len(cells[0]), "%s: %d x %d cells" % (name, sh.nrows, sh.ncols))
    check(sorted(sh.merged_cells) == look.merges, "%s: merged %r" % (name, sh.merged_cells))
    for c, px in enumerate(look.widths_px):
        # Excel's unit: 1/256 of the digit width, 6 px for 8-pt Tahoma at 96 dpi.
        w = sh.colinfo_map[c].width if c in sh.colinfo_map else None
        check(w == round(px * 256 / 6), "%s: column %d width %r" % (name, c, w))
    for r in range(len(cells)):
        h = sh.rowinfo_map[r].height if r in sh.rowinfo_map else None
        check(h == look.row_px * 15, "%s: row %d height %r twips" % (name, r, h))

    for r, row in enumerate(cells):
        for c, want in enumerate(row):
            where = "%s [%d,%d]" % (name, c, r)
            if r >= sh.nrows or c >= sh.ncols:
                check(want is None, where + ": missing")
                continue
            cell = sh.cell(r, c)
            fill = look.fill(c, r)
            if want is None and (fill is None or look.covered(c, r)):
                # White on screen (or inside a merged range): no record, the sheet's grid lines show.
                check(cell.ctype == xlrd.XL_CELL_EMPTY, where + ": not empty but %r" % cell)
                continue
            if want is None:
                check(cell.ctype == xlrd.XL_CELL_BLANK, where + ": not blank but %r" % cell)
            elif isinstance(want, str):
                check(cell.ctype == xlrd.XL_CELL_TEXT and cell.value == want,
                      where + ": want text %s, got %r %s" % (short(want), cell.ctype, short(cell.value)))
            else:
                check(cell.ctype == xlrd.XL_CELL_NUMBER and cell.value == want
                      and math.copysign(1, cell.value) == math.copysign(1, want),
                      where + ": want number %r, got %r %r" % (want, cell.ctype, cell.value))

            xf = book.xf_list[cell.xf_index]
            font = book.font_list[xf.font_index]
            fixed = look.fixed(c, r)
            check(font.name == "Tahoma" and font.height == 160, where + ": font %s %d" % (font.name, font.height))
            check((font.weight == 700 and font.bold == 1) if fixed else (font.weight == 400 and font.bold == 0),
                  where + ": weight %d bold %d" % (font.weight, font.bold))
            bg = xf.background
            got = book.colour_map.get(bg.pattern_colour_index) if bg.fill_pattern == 1 else None
            check(bg.fill_pattern == (1 if fill else 0) and got == fill,
                  where + ": fill pattern %d colour %r, want %r" % (bg.fill_pattern, got, fill))
            if fill:
                b = xf.border
                check((b.left_line_style, b.right_line_style, b.top_line_style, b.bottom_line_style) == (1, 1, 1, 1)
                      and book.colour_map.get(b.left_colour_index) == (192, 192, 192),
                      where + ": borders of a filled cell")
            got_align = (xf.alignment.hor_align, xf.alignment.vert_align)
            want_align = look.align(c, r)
            check(got_align == want_align, where + ": alignment %r, want %r" % (got_align, want_align))
