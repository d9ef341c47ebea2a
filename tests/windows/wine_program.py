#!/usr/bin/python3
"""The Windows program under Wine, as a person uses it, against the Linux
program: each runs as the unprivileged user in a sandbox of its own
(tests/x11/sandbox.py) on an X server of its own (Xvfb), driven by real X
input (xdotool) and observed through the clipboard (xclip; Wine hands its
clipboard to X), the files it writes and the screen.

usage: wine_program.py <veltora.exe> <linux veltora> <x11_peek or ""> <output folder>

The Windows program gets a Wine prefix of its own in its sandbox's home, made
once with `wineboot -i`, with Wine's Tahoma and Marlett in its Fonts folder as
a real Windows has them. Then, in one run of veltora.exe:

  wall table   after each change of the settings drop-downs (typed, stepped
               with the arrow keys, picked from the open list), Ctrl+A,
               Ctrl+C in the wall table copies, text for text, what the Linux
               program copies after the same gestures;
  PDF          the wall table's menu (right click), "Запиши като PDF…",
               through Wine's file dialog: a PDF whose text (pdftotext) shows
               the table's title and is the Linux program's PDF's text;
  windows      every window opens from the main window's buttons, the wind
               and snow window from the maps window's town table (double
               click, Enter), and each closes again (Alt+F4, Escape);
  workbook     the slab window's "Запис" to ~/Документи/Товари плочи.xls,
               the full name typed into Wine's file dialog: olefile, xlrd and
               LibreOffice read it; its cells are the slab table's as the
               program copies it, its Workbook stream the Linux program's;
  combinations the live loads table's menu (right click on the first
               room), its first item: the combinations window opens with
               the slab window's floor and room; "Добави Gk", a name and
               "4.50" typed; the results table copied (Ctrl+A, Ctrl+C) is
               the Linux program's copy after the same gestures, and holds
               the expression and value worked by hand;
  read-only    "Запис" over a read-only workbook of the user's: the program
               asks, is told Yes, shows an error naming the file, and the old
               file stays byte for byte as it was.

Afterwards nothing outside the sandboxes' working folders may have changed
but the files saved there at the user's wish (and Wine's own prefix and
server folder). The output folder keeps a screenshot of every step (with
x11_peek; with xwd when it is "" and xwd is installed), the copied texts,
the files written and the programs' error output.
"""
import contextlib
import os
import re
import shutil
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "x11"))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from sandbox import Sandbox, enter_private_tmp, own_runtime_folder, sandbox_parent  # noqa: E402
from xserver import start_xvfb, xdo  # noqa: E402
from readers import libreoffice_csv  # noqa: E402

MAIN_TITLE = re.compile(r"^Велтора v\.[0-9]+\.[0-9]+$")
WIND_AND_SNOW = "Вятър и сняг — "

# --- Where things are: pixels of each window's client area (gui/forms/*/*.cpp) ------

WALL_CELL = (8 + 50 + 25, 8 + 3 * 22 + 11)   # a load of the wall table
WALL_ROWS, WALL_COLUMNS = 45, 14             # 3 heading rows and 42 heights
WALL_TITLE = "Собствено тегло на стени, kN/m"
PDF_ITEM = 5                                 # "Запиши като PDF…" in the table menu

# The main window's buttons and the windows they open.
WINDOWS = [
    ("За програмата", (183, 455), "За програмата"),
    ("Плочи", (824, 292), "Велтора за плочи"),
    ("Покриви", (824, 332), "Велтора за покриви"),
    ("Коефициенти", (824, 372), "Коефициенти на сигурност"),
    ("Карта", (64, 455), "Карти"),
]
SLAB = WINDOWS[1]
MAPS = WINDOWS[4]


# The maps window's town table: the middle of a town's "Град" cell (row 1 to
# 30 while the table is scrolled to its top).
def town_cell(row):
    return 862 + 1 + 64 + 50, 27 + 1 + 22 + (row - 1) * 22 + 11


# The slab window's "Запис" of the permanent loads table.
SLAB_SAVE = (479 + 45, 150 + 19)

# The slab window's live loads table: the middle of the first room's row.
LIVE_FIRST_ROOM = (8 + 1 + 125, 194 + 1 + 22 + 11)
COMBINATIONS_ITEM = 1                        # the first item of the slab tables' menus
COMBINATIONS_TITLE = "Комбинации на натоварванията (БДС EN 1990) — Велтора за плочи"
# The combinations window: "Добави Gk" and a cell of the results table.
ADD_PERMANENT = (8 + 60, 168 + 12)
COMBINATION_CELL = (8 + 1 + 100, 436 + 1 + 22 + 11)
# By hand: ΣGk = 1.52 + 4.50 = 6.02; 1.35 × 6.02 + 1.50 × 1.5 = 8.127 + 2.25.
COMBINATION_EXPECTED = ("1.35 × 6.02 + 1.50 × 1.5", "10.377")

# The settings drop-downs of the main window: the middle of each one's text.
PLASTER_WEIGHT = (762 + 20, 50 + 10)
PLASTER_THICKNESS = (834 + 20, 50 + 10)
WIENER_THICKNESS = (762 + 20, 138 + 10)
WIENER_WEIGHT = (834 + 20, 138 + 10)
AERATED_THICKNESS = (798 + 20, 226 + 10)


def keys(*names):
    return ("keys", names)


def typed(text):
    return ("type", text)


# Each change of the settings: what is done to which drop-down. After each
# one both programs copy the wall table.
WALL_CHANGES = [
    ("plaster unit weight typed: 22", PLASTER_WEIGHT, [keys("ctrl+a"), typed("22")]),
    ("plaster thickness, the next item (Down)", PLASTER_THICKNESS, [keys("Down")]),
    ("plaster thickness typed: 0.018", PLASTER_THICKNESS, [keys("ctrl+a"), typed("0.018")]),
    ("Wienerberger thickness picked from the open list", WIENER_THICKNESS,
     [keys("alt+Down", "Down", "Down", "Return")]),
    ("Wienerberger unit weight typed: 8.5", WIENER_WEIGHT, [keys("ctrl+a"), typed("8.5")]),
    ("Wienerberger unit weight, the item above (Up)", WIENER_WEIGHT, [keys("Up")]),
    ("aerated concrete thickness picked from the open list", AERATED_THICKNESS,
     [keys("alt+Down", "Down", "Down", "Return")]),
    ("aerated concrete thickness typed: 0.3", AERATED_THICKNESS, [keys("ctrl+a"), typed("0.3")]),
]

WORKBOOK = "Документи/Товари плочи.xls"       # in the home
PDF = "Документи/Стени.pdf"
READ_ONLY = "Документи/Стар отчет.xls"        # a workbook of the user's that may not be written
READ_ONLY_BYTES = b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1" + b"an older workbook of the user's, read-only\n" * 20

WINE_ENV = {
    "WINEDEBUG": "-all",
    # No installers of Mono or Gecko (there is no network), no menu entries.
    "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",
}
WINE_FONTS = "/usr/share/wine/fonts"


class Failure(Exception):
    pass


def wait(what, test, timeout, alive=None):
    """test()'s first true answer, polled until timeout."""
    end = time.time() + timeout
    while True:
        answer = test()
        if answer:
            return answer
        if alive and not alive():
            raise Failure(f"the program ended while waiting for {what}")
        if time.time() > end:
            raise Failure(f"no {what} after {timeout} s")
        time.sleep(0.2)


# --- One program on its own X server -------------------------------------------

class Session:
    """A program as nobody in its sandbox, on its own Xvfb; the gestures and
    looks shared by both programs."""

    def __init__(self, name, out, peek):
        self.name, self.out, self.peek = name, out, peek
        self.box = None   # set once the X server runs: its socket in /tmp is not the program's doing
        self.xvfb, self.display = start_xvfb()
        os.environ["DISPLAY"] = self.display   # for xdotool, xclip and x11_peek
        self.shots = 0
        self.proc = None
        self.main = None
        self.log = open(os.path.join(out, name + ".stderr"), "wb")

    # Overridden by the Windows session.
    def start_program(self):
        return self.box.start(self.display, self.log)

    def typed_path(self, path):
        return path

    def before_typing_a_name(self):
        pass

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(30)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()

    def close(self):
        try:
            self.stop()
        finally:
            self.xvfb.terminate()
            self.xvfb.wait()
            if not self.log.closed:
                self.log.close()

    # --- windows
    def shown(self):
        """The shown top-level windows, bottom to top: [(id, title)]. Not
        Wine's helper window, mapped at 1 x 1 pixel off the screen's corner."""
        root = xdo("search", "--maxdepth", "0", "--name", "").split()
        out = xdo("search", "--onlyvisible", "--maxdepth", "1", "--name", "", "getwindowgeometry", "--shell", "%@")
        ids, current = [], {}
        for line in out.split():
            key, _, value = line.partition("=")
            current[key] = value
            if key == "SCREEN":
                if current.get("WINDOW") not in root and int(current.get("WIDTH", 0)) > 1 \
                        and int(current.get("HEIGHT", 0)) > 1:
                    ids.append(current["WINDOW"])
                current = {}
        return [(w, xdo("getwindowname", w).strip()) for w in ids]

    def titled(self, title):
        return next((w for w, t in self.shown() if t == title), None)

    def alive(self):
        return self.proc is not None and self.proc.poll() is None

    def wait_for_title(self, title, timeout=30):
        return wait(f"window {title!r}", lambda: self.titled(title), timeout, self.alive)

    def wait_for_new(self, before, what, timeout=30):
        """The id and title of a window shown that was not among `before`."""
        def new():
            fresh = [(w, t) for w, t in self.shown() if w not in before]
            return fresh[-1] if fresh else None
        return wait(what, new, timeout, self.alive)

    def wait_gone(self, wid, what, timeout=20):
        wait(what + " closed", lambda: wid not in [w for w, _ in self.shown()], timeout, self.alive)

    def start(self, timeout):
        started = time.time()
        self.proc = self.start_program()
        def main():
            return next((w for w, t in self.shown() if MAIN_TITLE.match(t)), None)
        try:
            self.main = wait("main window", main, timeout, self.alive)
        except Failure:
            # Now and then the X server refuses the first connection: once more.
            self.log.flush()
            with open(self.log.name, "rb") as log:
                if b"could not connect to display" not in log.read() or self.alive():
                    raise
            print(f"{self.name}: the program could not connect to the X server; started again")
            self.proc = self.start_program()
            self.main = wait("main window", main, timeout, self.alive)
        shown_after = time.time() - started
        # The splash screen closes about 3 s after it shows.
        wait("closed splash screen", lambda: [w for w, _ in self.shown()] == [self.main], 60, self.alive)
        print(f"{self.name}: main window shown after {shown_after:.1f} s, {xdo('getwindowname', self.main).strip()!r}")
        self.screenshot("main")

    # --- input
    def origin(self, wid):
        g = dict(line.split("=") for line in xdo("getwindowgeometry", "--shell", wid).split())
        return int(g["X"]), int(g["Y"])

    def focus(self, wid):
        xdo("windowfocus", "--sync", wid)
        time.sleep(0.2)

    def click(self, wid, point, button=1, repeat=1):
        self.focus(wid)
        x, y = self.origin(wid)
        xdo("mousemove", "--sync", x + point[0], y + point[1])
        if repeat > 1:
            xdo("click", "--repeat", repeat, "--delay", 80, button)
        else:
            xdo("click", button)
        time.sleep(0.3)

    def keys(self, *names):
        xdo("key", "--delay", 120, *names)
        time.sleep(0.3)

    def type(self, text):
        xdo("type", "--delay", 80, text)
        time.sleep(0.3)

    def gesture(self, steps):
        for kind, arg in steps:
            if kind == "keys":
                self.keys(*arg)
            else:
                self.type(arg)

    # --- the clipboard and the screen
    def clear_clipboard(self):
        # xclip keeps the (empty) selection in the background until the program takes it.
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=b"", check=True, timeout=30)

    def clipboard(self):
        r = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING"],
                           capture_output=True, timeout=60)
        return r.stdout.decode() if r.returncode == 0 else ""

    def copy(self, wid, point, label):
        """Ctrl+A, Ctrl+C after a click at the point of the window (None: where
        the window's focus is): the text copied."""
        self.clear_clipboard()
        if point:
            self.click(wid, point)
        else:
            self.focus(wid)
        self.keys("ctrl+a", "ctrl+c")
        text = wait(f"text copied ({label})", self.clipboard, 30, self.alive)
        with open(os.path.join(self.out, f"{self.name}-{label}.txt"), "w", encoding="utf-8") as f:
            f.write(text)
        return text

    def screenshot(self, label):
        self.shots += 1
        base = os.path.join(self.out, f"{self.name}-{self.shots:02d}-{label}")
        if self.peek:
            subprocess.run([self.peek, "grab", "0", "0", "1600", "1000", base + ".png"],
                           capture_output=True, timeout=60)
        elif shutil.which("xwd"):
            subprocess.run(["xwd", "-root", "-silent", "-out", base + ".xwd"], capture_output=True, timeout=60)

    # --- the file dialogs
    def save_through_dialog(self, opened_by, path, label):
        """Opens a save dialog by opened_by(), types the file's full name and
        Enter; returns the windows shown before the dialog."""
        before = [w for w, _ in self.shown()]
        opened_by()
        dialog, title = self.wait_for_new(before, f"save dialog ({label})")
        time.sleep(1.0)   # the dialog lists its folder
        self.focus(dialog)
        self.screenshot(label + "-dialog")
        self.before_typing_a_name()
        self.keys("ctrl+a")
        self.type(self.typed_path(path))
        self.screenshot(label + "-name-typed")
        self.keys("Return")
        self.wait_gone(dialog, f"save dialog {title!r}")
        return before

    def open_menu_item(self, wid, point, item):
        """A right click at the point, then the menu's item'th item by the arrow keys and Enter."""
        before = [w for w, _ in self.shown()]
        self.click(wid, point, button=3)
        menu, _ = self.wait_for_new(before, "table menu")
        self.screenshot("table-menu")
        self.keys(*(["Down"] * item))
        self.keys("Return")
        self.wait_gone(menu, "table menu")


class WineSession(Session):
    """veltora.exe under Wine in a prefix of its own inside the sandbox's home."""

    @property
    def prefix(self):
        return os.path.join(self.box.home, ".wine")

    def wine_env(self):
        env = self.box.env(self.display)
        env.update(WINE_ENV, WINEPREFIX=self.prefix)
        return env

    def as_user(self, args):
        return ["setpriv", "--reuid=" + str(self.box.uid), "--regid=" + str(self.box.gid), "--clear-groups",
                "--inh-caps=-all", "--no-new-privs"] + args

    def make_prefix(self):
        started = time.time()
        r = subprocess.run(self.as_user(["wineboot", "-i"]), cwd=self.box.work, env=self.wine_env(),
                           stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log, timeout=600)
        if r.returncode != 0:
            raise Failure(f"wineboot -i ended with status {r.returncode}")
        fonts = os.path.join(self.prefix, "drive_c", "windows", "Fonts")
        wanted = sorted(n for n in os.listdir(WINE_FONTS) if n.startswith("tahoma") and n.endswith(".ttf"))
        if not wanted or not os.path.isdir(fonts):
            raise Failure(f"no Tahoma in {WINE_FONTS} or no Fonts folder in the prefix")
        for n in wanted + ["marlett.ttf"]:
            shutil.copy(os.path.join(WINE_FONTS, n), fonts)
            os.chown(os.path.join(fonts, n), self.box.uid, self.box.gid)
        print(f"{self.name}: Wine prefix made in {time.time() - started:.1f} s; "
              f"fonts {', '.join(wanted)}, marlett.ttf")

    def start_program(self):
        return subprocess.Popen(self.as_user(["wine", self.box.program]), cwd=self.box.work, env=self.wine_env(),
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=self.log)

    def stop(self):
        subprocess.run(self.as_user(["wineserver", "-k"]), env=self.wine_env(), capture_output=True, timeout=60)
        super().stop()
        subprocess.run(self.as_user(["wineserver", "-w"]), env=self.wine_env(), capture_output=True, timeout=60)

    def typed_path(self, path):
        # Wine's drive Z: is the root of the file system.
        return "Z:" + path.replace("/", "\\")

    def before_typing_a_name(self):
        # A Wine program started afresh loses the first key that xdotool
        # types by remapping a key code (every Cyrillic letter on the US
        # layout); one such key first, then Ctrl+A and the whole name.
        self.type("Ж")


class WineSandbox(Sandbox):
    """A sandbox whose home holds a Wine prefix: the prefix and the Wine
    server's folder in the private /tmp are Wine's, not the user's files."""

    def listing(self):
        prefix = os.path.join(self.home, ".wine")
        server = re.compile(r"^/tmp/wine-[^/]+(/|$)")
        return {p: v for p, v in super().listing().items()
                if not (p == prefix or p.startswith(prefix + "/") or (server.match(p) and v[3] == self.uid))}


# --- The checks -----------------------------------------------------------------

def wall_table_copies(s):
    """The wall table as copied at the start and after each change of the settings."""
    copies = [("start", s.copy(s.main, WALL_CELL, "wall-0-start"))]
    for n, (label, field, steps) in enumerate(WALL_CHANGES, 1):
        s.click(s.main, field)
        s.gesture(steps)
        s.screenshot(f"wall-{n}-changed")
        copies.append((label, s.copy(s.main, WALL_CELL, f"wall-{n}")))
    return copies


def save_pdf(s):
    path = os.path.join(s.box.home, PDF)
    s.save_through_dialog(lambda: s.open_menu_item(s.main, WALL_CELL, PDF_ITEM), path, "pdf")
    wait("PDF file", lambda: os.path.exists(path) and os.path.getsize(path) > 0, 60, s.alive)
    s.screenshot("pdf-saved")
    return path


def open_slab(s):
    _, point, title = SLAB
    s.click(s.main, point)
    return s.wait_for_title(title)


def slab_workbook(s, slab):
    path = os.path.join(s.box.home, WORKBOOK)
    s.save_through_dialog(lambda: s.click(slab, SLAB_SAVE), path, "workbook")
    wait("workbook file", lambda: os.path.exists(path) and os.path.getsize(path) > 0, 60, s.alive)
    s.screenshot("workbook-saved")
    return path


def combinations_copy(s):
    """The combinations of the slab window's floor with a permanent action
    added, as the results table copies them; the window closed again."""
    slab = s.titled(SLAB[2]) or open_slab(s)
    s.open_menu_item(slab, LIVE_FIRST_ROOM, COMBINATIONS_ITEM)
    window = s.wait_for_title(COMBINATIONS_TITLE)
    s.screenshot("combinations-opened")
    s.click(window, ADD_PERMANENT)
    s.type("plocha")
    s.keys("Tab")
    s.type("4.50")
    s.screenshot("combinations-typed")
    text = s.copy(window, COMBINATION_CELL, "combinations")
    s.keys("Escape")
    s.wait_gone(window, "the combinations window")
    return text


def check_combinations(failures, windows, linux):
    windows = normalised(windows)
    for want in COMBINATION_EXPECTED:
        if want not in windows:
            failures.append(f"combinations: {want!r} is not in the copied table")
    if linux is None:
        failures.append("combinations: the Linux program copied nothing to compare with")
    elif windows != normalised(linux):
        failures.append("combinations: the copied table differs from the Linux program's")


def normalised(text):
    # Windows ends the clipboard's lines with CR LF (Wine hands them to X as LF).
    return text.replace("\r\n", "\n")


def check_wall_tables(failures, linux, windows):
    if not linux:
        failures.append("wall table: no copies of the Linux program to compare with")
        return
    rows = normalised(linux[0][1]).rstrip("\n").split("\n")
    if len(rows) != WALL_ROWS or any(len(r.split("\t")) != WALL_COLUMNS for r in rows):
        failures.append(f"the Linux program's copy is not the wall table: {len(rows)} rows")
    for n, ((label, lin), (_, win)) in enumerate(zip(linux, windows)):
        if n and normalised(lin) == normalised(linux[n - 1][1]):
            failures.append(f"wall table: '{label}' did not change the Linux program's table")
        if normalised(win) != normalised(lin):
            failures.append(f"wall table after '{label}': the Windows program copied other text "
                            f"(wall-{n} in the output folder)")
    if len(windows) != len(linux):
        failures.append(f"wall table: {len(windows)} copies from the Windows program, {len(linux)} from Linux")


def pdf_text(path):
    r = subprocess.run(["pdftotext", "-raw", "-enc", "UTF-8", path, "-"], capture_output=True, timeout=120)
    if r.returncode != 0:
        return None
    # The footer's date: the two programs may run on either side of midnight.
    return re.sub(r"\b\d\d\.\d\d\.\d{4}\b", "<date>", r.stdout.decode())


def check_pdf(failures, windows_pdf, linux_pdf, out):
    with open(windows_pdf, "rb") as f:
        if not f.read(5) == b"%PDF-":
            failures.append("PDF: the file the Windows program wrote does not start as a PDF")
            return
    text = pdf_text(windows_pdf)
    if text is None:
        failures.append("PDF: pdftotext could not read the Windows program's PDF")
        return
    with open(os.path.join(out, "windows-pdf.txt"), "w", encoding="utf-8") as f:
        f.write(text)
    if WALL_TITLE not in text:
        failures.append(f"PDF: pdftotext does not show the title {WALL_TITLE!r}")
    if linux_pdf and text != pdf_text(linux_pdf):
        failures.append("PDF: its text differs from the Linux program's PDF (windows-pdf.txt, linux-pdf.txt)")


def cells_of(text):
    return [r.split("\t") for r in normalised(text).rstrip("\n").split("\n")]


def shown_number(v):
    """The text LibreOffice shows for a number cell in its General format."""
    return str(int(v)) if v == int(v) else repr(v)


def check_workbook(failures, path, table_text, linux_path):
    """olefile, xlrd and LibreOffice read the workbook; it holds the table as copied."""
    import olefile
    import xlrd
    if not olefile.isOleFile(path):
        failures.append("workbook: olefile does not take it for a compound file")
        return
    ole = olefile.OleFileIO(path)
    streams = ["/".join(e) for e in ole.listdir(streams=True, storages=False)]
    workbook = ole.openstream("Workbook").read() if "Workbook" in streams else None
    issues = [str(m) for _, m in ole.parsing_issues]
    ole.close()
    if workbook is None or issues:
        failures.append(f"workbook: olefile reads streams {streams}, issues {issues}")
    if linux_path:
        ole = olefile.OleFileIO(linux_path)
        linux_workbook = ole.openstream("Workbook").read()
        ole.close()
        if workbook != linux_workbook:
            failures.append("workbook: its Workbook stream differs from the one the Linux program wrote")

    want = cells_of(table_text)
    book = xlrd.open_workbook(path)
    sh = book.sheet_by_index(0)
    got = [[sh.cell(r, c) for c in range(sh.ncols)] for r in range(sh.nrows)]
    if (sh.nrows, sh.ncols) != (len(want), max(len(r) for r in want)):
        failures.append(f"workbook: xlrd reads {sh.nrows} x {sh.ncols} cells, the table has "
                        f"{len(want)} x {max(len(r) for r in want)}")
    for r, row in enumerate(want):
        for c, text in enumerate(row):
            cell = got[r][c] if r < len(got) and c < len(got[r]) else None
            if cell is None:
                ok = text == ""
            elif cell.ctype == xlrd.XL_CELL_NUMBER:
                try:
                    ok = float(text) == cell.value
                except ValueError:
                    ok = False
            else:
                ok = str(cell.value) == text
            if not ok:
                failures.append(f"workbook [{c},{r}]: xlrd reads {cell.value if cell else None!r}, "
                                f"the table shows {text!r}")

    sheets, output = libreoffice_csv("wine_program.py", [path])
    rows = sheets[os.path.basename(path)]
    if rows is None:
        failures.append(f"workbook: LibreOffice wrote no CSV ({output})")
        return
    xlrd_rows = [[shown_number(v) if isinstance(v, float) else str(v) for v in sh.row_values(r)]
                 for r in range(sh.nrows)]
    if rows != xlrd_rows:
        failures.append(f"workbook: LibreOffice reads {rows!r}, xlrd {xlrd_rows!r}")


def boxes_after(s, before, answers, seen):
    """The message boxes the program shows now, one after another, into seen:
    each one's title and text (Ctrl+C copies a box's text on Windows),
    answered with the keys given for it in turn."""
    for n, answer in enumerate(answers):
        wid, title = s.wait_for_new(before + [w for w, _, _ in seen], f"message box {n + 1}")
        s.focus(wid)
        s.screenshot(f"read-only-box-{n + 1}")
        s.clear_clipboard()
        s.keys("ctrl+c")
        text = wait(f"the text of message box {n + 1}", s.clipboard, 20, s.alive)
        seen.append((wid, title, normalised(text)))
        s.keys(answer)
        s.wait_gone(wid, f"message box {title!r}")


def check_read_only(failures, s, slab, path, old):
    """Запис over the read-only file: asked whether to replace it (Enter: Yes),
    then told it failed (Enter: OK); the file stays as it was."""
    name = os.path.basename(path)
    seen = []
    try:
        before = s.save_through_dialog(lambda: s.click(slab, SLAB_SAVE), path, "read-only")
        boxes_after(s, before, ["Return", "Return"], seen)
    except Failure as e:
        failures.append(f"read-only: {e}")
        s.screenshot("read-only-failed")
        recover(s)
    with open(os.path.join(s.out, "read-only-boxes.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(t for _, _, t in seen))
    if seen and name not in seen[0][2]:
        failures.append(f"read-only: the first box does not ask about {name}: {seen[0][2]!r}")
    if len(seen) > 1 and (name not in seen[1][2] or seen[1][2] == seen[0][2]):
        failures.append(f"read-only: the second box does not report the failure with the file's name: "
                        f"{seen[1][2]!r}")
    with open(path, "rb") as f:
        if f.read() != old:
            failures.append("read-only: the old file was replaced")
    left = sorted(os.listdir(os.path.dirname(path)))
    print(f"{s.name}: read-only: {len(seen)} message boxes {[t for _, t, _ in seen]}; "
          f"the folder holds {left}")


def open_and_close_every_window(failures, s):
    for button, point, title in WINDOWS:
        try:
            s.click(s.main, point)
            wid = s.wait_for_title(title)
            s.screenshot("window-" + button)
            if title == MAPS[2]:
                for how, gesture in (("double click", lambda: s.click(wid, town_cell(2), repeat=2)),
                                     ("Enter", lambda: (s.click(wid, town_cell(5)), s.keys("Return")))):
                    before = [w for w, _ in s.shown()]
                    gesture()
                    town, town_title = s.wait_for_new(before, f"wind and snow window ({how})")
                    if not town_title.startswith(WIND_AND_SNOW):
                        failures.append(f"windows: {how} on a town opened {town_title!r}")
                    s.screenshot("window-wind-and-snow-" + how.replace(" ", "-"))
                    s.focus(town)
                    s.keys("Escape")
                    s.wait_gone(town, town_title)
            s.focus(wid)
            s.keys("alt+F4")
            s.wait_gone(wid, title)
            print(f"{s.name}: {button!r} opened {title!r}, which closed again")
        except Failure as e:
            failures.append(f"windows: {button}: {e}")
            s.screenshot("window-failed-" + button)
            recover(s)


def recover(s):
    """Closes whatever is shown over the main window, so that the next check starts as the others."""
    for _ in range(6):
        extra = [w for w, _ in s.shown() if w != s.main]
        if not extra or not s.alive():
            return
        s.focus(extra[-1])
        s.keys("Escape")
        if extra[-1] in [w for w, _ in s.shown()]:
            s.keys("alt+F4")


# --- The runs -------------------------------------------------------------------

def linux_run(program, out, peek, failures):
    """What the Linux program copies and writes after the same gestures."""
    s = Session("linux", out, peek)
    s.box = box = Sandbox(os.path.join(sandbox_parent(), "linux"), program)
    before = box.listing()
    seen = {}
    try:
        s.start(120)
        seen["wall"] = wall_table_copies(s)
        seen["pdf"] = keep(save_pdf(s), out, "linux")
        with open(os.path.join(out, "linux-pdf.txt"), "w", encoding="utf-8") as f:
            f.write(pdf_text(seen["pdf"]) or "")
        slab = open_slab(s)
        seen["workbook"] = keep(slab_workbook(s, slab), out, "linux")
        seen["combinations"] = combinations_copy(s)
    except Failure as e:
        failures.append(f"the Linux program: {e}")
        s.screenshot("failed")
    finally:
        s.stop()
    problems, notes = box.changes(before, box.listing())
    s.close()
    failures.extend("linux sandbox: " + p for p in problems)
    for n in notes:
        print("linux: " + n)
    box.remove()
    return seen


def keep(path, out, name):
    kept = os.path.join(out, f"{name}-{os.path.basename(path)}")
    shutil.copy(path, kept)
    return kept


@contextlib.contextmanager
def group(name, failures, what):
    """Prints whether the checks of the group passed."""
    before = len(failures)
    yield
    print(f"{'ok  ' if len(failures) == before else 'FAIL'} {name}: {what}")


def windows_run(exe, out, peek, linux, failures):
    s = WineSession("windows", out, peek)
    box = WineSandbox(os.path.join(sandbox_parent(), "windows"), exe)
    # Windows knows a program by its .exe.
    os.rename(box.program, box.program + ".exe")
    box.program += ".exe"
    read_only = os.path.join(box.home, READ_ONLY)
    with open(read_only, "wb") as f:
        f.write(READ_ONLY_BYTES)
    os.chown(read_only, box.uid, box.gid)
    os.chmod(read_only, 0o444)
    s.box = box
    before = None
    try:
        s.make_prefix()
        before = box.listing()
        s.start(300)
        with group("wall table", failures, f"{len(WALL_CHANGES) + 1} copies, each the Linux program's"):
            try:
                check_wall_tables(failures, linux.get("wall"), wall_table_copies(s))
            except Failure as e:
                failures.append(f"wall table: {e}")
                recover(s)
        with group("PDF", failures, "the table's title, the Linux program's text"):
            try:
                pdf = keep(save_pdf(s), out, "windows")
                check_pdf(failures, pdf, linux.get("pdf"), out)
            except Failure as e:
                failures.append(f"PDF: {e}")
                s.screenshot("pdf-failed")
                recover(s)
        with group("windows", failures, "each opened and closed, the wind and snow window twice"):
            open_and_close_every_window(failures, s)
        slab = open_slab(s)
        with group("workbook", failures, "olefile, xlrd, LibreOffice: the slab table's cells, "
                                         "the Linux program's Workbook stream"):
            try:
                # A click would open the cell's editor: the table has the focus as the window opens.
                table = s.copy(slab, None, "slab-permanent")
                workbook = keep(slab_workbook(s, slab), out, "windows")
                check_workbook(failures, workbook, table, linux.get("workbook"))
            except Failure as e:
                failures.append(f"workbook: {e}")
                s.screenshot("workbook-failed")
                recover(s)
                slab = s.titled(SLAB[2]) or open_slab(s)
        with group("read-only", failures, "asked, the error named the file, the old file kept"):
            check_read_only(failures, s, slab, read_only, READ_ONLY_BYTES)
        with group("combinations", failures, "opened from the slab window, a row added and typed, "
                                             "the results the Linux program's and worked by hand"):
            try:
                check_combinations(failures, combinations_copy(s), linux.get("combinations"))
            except Failure as e:
                failures.append(f"combinations: {e}")
                s.screenshot("combinations-failed")
                recover(s)
        if not s.alive() or s.main not in [w for w, _ in s.shown()]:
            failures.append("the Windows program's main window is gone at the end")
    except Failure as e:
        failures.append(f"the Windows program: {e}")
        s.screenshot("failed")
    finally:
        s.stop()
    if before is not None:
        problems, notes = box.changes(before, box.listing())
        failures.extend("windows sandbox: " + p for p in problems)
        for n in notes:
            print("windows: " + n)
    s.close()
    box.remove()


def main():
    exe, linux_program, peek, out = sys.argv[1:5]
    exe, linux_program, out = map(os.path.abspath, (exe, linux_program, out))
    peek = os.path.abspath(peek) if peek else ""
    os.makedirs(out, exist_ok=True)
    enter_private_tmp()
    own_runtime_folder(out)
    os.environ.pop("QT_QPA_PLATFORM", None)   # x11_peek grabs the X server's screen
    if not peek and not shutil.which("xwd"):
        print("no screenshots: neither x11_peek nor xwd")
    started = time.time()
    failures = []
    linux = linux_run(linux_program, out, peek, failures)
    print(f"linux: {time.time() - started:.1f} s")
    windows_started = time.time()
    windows_run(exe, out, peek, linux, failures)
    print(f"windows: {time.time() - windows_started:.1f} s")
    for f in failures:
        print("FAIL " + f)
    if not failures:
        print("the Windows program under Wine opened every window, copied the Linux program's wall tables, "
              "wrote the workbook and the PDF, and kept the read-only file")
    return 1 if failures else 0


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))   # stop the X servers and the programs too
    sys.exit(main())
