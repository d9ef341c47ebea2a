"""Shared plumbing of the read-back checks: readers we did not write (Debian's
python3-xlrd, LibreOffice headless) open the workbooks the program wrote, and
every check is counted.

    from readers import Checks, libreoffice_csv, compare_rows
"""
import csv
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
