#!/usr/bin/env python3
"""The program as a person uses it: the real binary on its own X server (Xvfb),
driven by real X input (xdotool: keys, clicks, the wheel, drags), observed
through the screen's pixels and the clipboard.

usage: real_input.py <veltora> <x11_peek> <output folder> <version> [case name ...]

<version> is the major and minor version the main window's title shows, e.g.
2.6 (the test passes the project's version from CMake).

Every case starts the program afresh, waits for its splash screen to close,
opens the case's window from the main window with the mouse, makes its gesture
and checks its expectation; the program must still be running at the end of
every case. Pictures of each failed case stay in the output folder.
"""
import os
import re
import signal
import subprocess
import sys
import time

from xserver import run, start_xvfb, xdo

PROGRAM, PEEK, OUT, VERSION = sys.argv[1:5]
ONLY = set(sys.argv[5:])

# --- Where things are: pixels of each window's client area -------------------

# Window title, and the main window's button that opens it.
WINDOWS = {
    "main": ("Велтора v." + VERSION, None),
    "slab": ("Велтора за плочи", (824, 292)),       # "Плочи"
    "roof": ("Велтора за покриви", (824, 332)),     # "Покриви"
    "factors": ("Коефициенти на сигурност", (824, 372)),  # "Коефициенти"
    "maps": ("Карти", (64, 455)),                   # "Карта"
    "about": ("За програмата", (183, 455)),         # "За програмата"
    # Opened from the maps window's town table, not from the main window.
    "windsnow-burgas": ("Вятър и сняг — Бургас", None),
    "windsnow-sofia": ("Вятър и сняг — София", None),
    # Opened from any table's menu.
    "report": ("Записка", None),
    # Opened from the slab window's tables' menus and from the wind and snow window.
    "combinations-slab": ("Комбинации на натоварванията (БДС EN 1990) — Велтора за плочи", None),
    "combinations-burgas": ("Комбинации на натоварванията (БДС EN 1990) — Вятър и сняг — Бургас", None),
}
WINDSNOW = "Вятър и сняг — "  # the start of every wind and snow window's title

# Each table: its window, its rectangle (frame included), the height and width
# of its heading rows and columns, and whether it is taller than its area.
TABLES = {
    "wall": ("main", (8, 8, 722, 422), 66, 50, True),
    "permanent": ("slab", (8, 27, 609, 118), 22, 250, False),
    "live": ("slab", (8, 194, 609, 171), 22, 250, False),
    "pitched": ("roof", (3, 31, 630, 162), 22, 200, False),
    "beams": ("roof", (8, 218, 238, 143), 22, 0, True),
    "factors": ("factors", (8, 8, 409, 361), 0, 0, True),
    "towns": ("maps", (862, 27, 459, 471), 22, 64, True),
}
SCROLL_BAR = 16      # the width of a scroll bar, its frame included
ROW = 22             # the height of every row

# The wall table's vertical scroll bar, in the main window's client area.
WALL_BAR_X, WALL_DOWN_ARROW_Y, WALL_THUMB_Y, WALL_TRACK_Y = 722, 422, 40, 380


# --- Steps of a gesture -----------------------------------------------------

def keys(*names):
    return ("keys", names)


def wheel(clicks):
    return ("wheel", clicks)


def click(x, y):      # in the case window's client area
    return ("click", (x, y))


def drag(x0, y0, x1, y1):
    return ("drag", (x0, y0, x1, y1))


def typing(text):
    return ("type", text)


def dclick(x, y):     # a double click in the case window's client area
    return ("dclick", (x, y))


def rclick(x, y):     # a right click in the case window's client area
    return ("rclick", (x, y))


def into(window):     # the gestures that follow go to the window W (a key of WINDOWS, or WINDSNOW's any town)
    return ("into", window)


def red(name, x, y, w, h):   # note as name whether the area of the case window has a red frame in it
    return ("red", (name, x, y, w, h))


def yellow(name, x, y, w, h):  # note as name whether the area of the case window has a yellow ground in it
    return ("yellow", (name, x, y, w, h))


def shot(name):       # keep a picture of the whole client area of the case window as name
    return ("shot", name)


def part(name, x, y, w, h):  # keep a picture of an area of the case window as name (compared as shots are)
    return ("part", (name, x, y, w, h))


def copy(name):       # Ctrl+A Ctrl+C where the focus is, and keep the clipboard as name
    return ("copy", name)


def clip(name):       # keep the clipboard as name, as a menu item left it
    return ("clip", name)


def pause(seconds):   # wait for a dialog to open and take the focus
    return ("pause", seconds)


def strip(name):      # keep a picture of the table's heading rows as name
    return ("strip", name)


def body(table):      # a point inside the first ordinary cell of a table
    _, (x, y, _, _), fh, fw, _ = TABLES[table]
    return click(x + fw + 12, y + fh + 10)


TAB = "Tab"
WALL_CELL = (8 + 50 + 12, 8 + 66 + 10)  # the wall table's first ordinary cell
# The table menu's items, counted from the top by the Down key:
# Копирай, Копирай с десетична запетая, Запиши като Excel…, Печат…,
# Запиши като PDF…, Запиши като Word…, Добави към записката, Записка…, Избери всичко.
# A table with an item of its own (the slab window's, the wind and snow
# window's, the town table's) has it first, and the common ones one further down.
MENU_COPY, MENU_WORD, MENU_ADD, MENU_REPORT, MENU_SELECT_ALL = 1, 6, 7, 8, 9
MENU_OWN = 1


def menu_item(n):     # from an open menu, the n-th item
    return keys(*["Down"] * n, "Return")


def save_as(name):    # in the save dialog that has just opened: the name in the output folder, then Enter
    return [pause(1.5), keys("ctrl+a"), typing(os.path.join(OUT, name)), keys("Return"), pause(1.5)]

# The town table of the maps window: the middle of a town's cell in the
# "Град" column (row 1 to 30, while the table is scrolled to its top).
def town_cell(row):
    _, (x, y, _, _), fh, fw, _ = TABLES["towns"]
    return x + 1 + fw + 50, y + 1 + fh + (row - 1) * ROW + ROW // 2


BURGAS = town_cell(2)
SOFIA_ROW = 24                # below the rows in view: reached with the arrow keys
VB0_FIELD = (70, 6, 64, 25)   # the vb,0 field of the wind and snow window, with a margin around it
TO_WIND_TABLE = [keys(TAB, TAB, TAB)]          # from the vb,0 field: sk, Ce, the wind table
BACK_TO_VB0 = [keys("shift+Tab", "shift+Tab", "shift+Tab")]
WINDSNOW_COMBINATIONS = (83, 509)             # the wind and snow window's "Комбинации…"

# The combinations window, opened from the live loads table's menu at its
# first room (Помещения в жил.сгради и хотели: vn 1.5, category A) with the
# floor's gн 1.52 as its permanent action. Its rows of actions stand in a
# scroll area at (8, 58), 25 pixels a row from y = 2 inside it; the value
# field of a row at x 234 to 298.
LIVE_ROOM_1 = (8 + 1 + 100, 194 + 1 + 22 + ROW // 2)
COMBINATIONS = [rclick(*LIVE_ROOM_1), menu_item(MENU_OWN), into("combinations-slab")]


def gk_value(row):    # the middle of the value field of the permanent action's row (0, 1, ...)
    return 8 + 1 + 234 + 32, 58 + 1 + 2 + 25 * row + 10


def gk_field(row):    # that field's area with a margin around it
    x, y = gk_value(row)
    return x - 36, y - 14, 72, 28


ADD_GK = (8 + 60, 168 + 12)                   # "Добави Gk"
GAMMA_Q = (762 + 20, 330 + 10)                # the γQ field
GAMMA_Q_FIELD = (758, 326, 48, 28)
RECOMMENDED = (544 + 95, 358 + 12)            # "Препоръчителни стойности"
DIFFERENCES = (8, 386, 924, 28)               # the line that names the factors typed otherwise
RESULTS = (8 + 1 + 100, 436 + 1 + 22 + ROW // 2)  # the results table's first combination

# --- The cases: (window, table, gesture, expectation) -----------------------
#
# Expectations:
#   lives              the program is still running (checked after every case)
#   rows move whole    the ordinary rows moved, and every grid line between
#                      them stands where it stood before: the top row is whole
#   headings stay      ... and the heading rows look as they did before the gesture
#   same text X Y      the clipboard texts X and Y are equal
#   new text X Y       they differ
#   text has X T       the clipboard text X holds T (the rest of the part, its spaces and tabs included)
#   window closes      the case's window is no longer shown
#   opens W            the window W is shown
#   closes W           the window W is no longer shown (windsnow-any: no wind and snow window)
#   text lacks X T     the clipboard text X does not hold T
#   red N, not red N   the area noted as N had a red frame in it, or had none
#   yellow N, not yellow N  ... a yellow ground in it, or none
#   table X R C        the clipboard text X is R lines of C tab-separated cells each
#   same shot X Y      the pictures X and Y of the window are equal (other shot: they differ)
#   file F             the program wrote the file F in the output folder

WHEEL_DOWN = wheel(3)
CASES = [
    # The wheel over every table.
    ("main", "wall", [WHEEL_DOWN], "rows move whole"),
    ("slab", "permanent", [WHEEL_DOWN], "lives"),
    ("slab", "live", [WHEEL_DOWN], "lives"),
    ("roof", "pitched", [WHEEL_DOWN], "lives"),
    ("roof", "beams", [WHEEL_DOWN], "rows move whole"),
    ("factors", "factors", [WHEEL_DOWN], "rows move whole"),
    ("maps", "towns", [WHEEL_DOWN], "rows move whole"),
    # The scroll bar: its arrow, its track, a drag of its thumb.
    ("main", "wall", [click(WALL_BAR_X, WALL_DOWN_ARROW_Y)], "rows move whole"),
    ("main", "wall", [click(WALL_BAR_X, WALL_TRACK_Y)], "rows move whole"),
    ("main", "wall", [drag(WALL_BAR_X, WALL_THUMB_Y, WALL_BAR_X, WALL_THUMB_Y + 97)], "rows move whole"),
    # Keys in a table with heading rows and a heading column.
    ("main", "wall", [body("wall"), keys("End"), strip("before"), keys("Next")], "headings stay"),
    ("main", "wall", [body("wall"), keys("End"), strip("before"), keys("ctrl+End")], "headings stay"),
    ("maps", "towns", [body("towns"), keys("End"), strip("before"), keys("Next")], "headings stay"),
    ("maps", "towns", [body("towns"), keys("End"), strip("before"), keys("ctrl+End")], "headings stay"),
    ("main", "wall", [body("wall")] + [keys("Down")] * 20, "rows move whole"),
    ("factors", "factors", [keys("Down")] * 15, "rows move whole"),
    # A Tab walk through every control leaves every table's text as it was.
    ("main", "wall", [copy("A")] + [keys(TAB)] * 13 + [copy("B")], "same text A B"),
    ("slab", "permanent",
     [typing("0.5"), keys("Return"), copy("A1")] + [keys(TAB)] * 3 + [copy("B1")] + [keys(TAB)] * 7 + [copy("A2")]
     + [keys(TAB)] * 3 + [copy("B2")], "same text A1 A2, same text B1 B2"),
    # Enter presses the focused button; in the slab window it calculates
    # where the focus is in the table or a drop-down.
    ("main", None, [keys(TAB)] * 11 + [keys("Return")], "opens factors"),
    ("factors", None, [keys(TAB, "Return")], "window closes"),
    ("slab", "permanent", [typing("0.5"), keys("Return"), copy("A"), keys("Return"), copy("B")], "new text A B"),
    ("slab", "permanent", [typing("0.5"), keys("Return"), copy("A"), keys(TAB, TAB, "Return", "shift+Tab", "shift+Tab"),
                           copy("B")], "new text A B"),
    # Every dialog opens with the focus on the first control of its tab order.
    ("roof", None, [keys("space")], "window closes"),
    ("about", None, [keys("Return")], "window closes"),
    ("slab", "permanent", [copy("A")], "text has A Пласт"),
    ("factors", "factors", [copy("A")], "text has A Стоманени конструкции-с.тегло"),
    ("maps", "towns", [copy("A")], "text has A Благоевград"),
    # The wind and snow window of a town: opened from the town table by a
    # double click, by Enter on a selected cell and by the first item of the
    # table's menu; its tables follow every keystroke; Escape closes it.
    ("maps", "towns", [dclick(*BURGAS)], "opens windsnow-burgas"),
    ("maps", "towns", [click(*BURGAS), keys("Return")], "opens windsnow-burgas"),
    ("maps", "towns", [rclick(*BURGAS), click(BURGAS[0] + 40, BURGAS[1] + 12)], "opens windsnow-burgas"),
    ("maps", "towns", [dclick(*BURGAS), into("windsnow-burgas")] + TO_WIND_TABLE + [copy("A")] + BACK_TO_VB0
     + [keys("ctrl+a"), typing("27")] + TO_WIND_TABLE + [copy("B")], "new text A B, text has B 1.07"),
    ("maps", "towns", [dclick(*BURGAS), into("windsnow-burgas"), red("before", *VB0_FIELD), keys("ctrl+a"),
                       typing("abc"), red("abc", *VB0_FIELD)] + TO_WIND_TABLE + [copy("A")] + BACK_TO_VB0
     + [keys("ctrl+a"), typing("27"), red("27", *VB0_FIELD)] + TO_WIND_TABLE + [copy("B")],
     "text lacks A ., text has A IV, text has B 1.07, red abc, not red before, not red 27"),
    ("maps", "towns", [dclick(*BURGAS), into("windsnow-burgas"), keys("Escape")], "closes windsnow-burgas"),
    # София's sk is the National Annex's 1.28 (БДС EN 1991-1-3/NA, Table
    # NA.F.1), not the town table's st 1.0: the sk field and the snow table's
    # first row, s = 0.8 · 1.28 = 1.02.
    ("maps", "towns", [click(*town_cell(1)), keys(*["Down"] * (SOFIA_ROW - 1)), keys("Return"),
                       into("windsnow-sofia"), keys(TAB), copy("A"), keys(TAB, TAB, TAB), copy("B")],
     "opens windsnow-sofia, text has A 1.28, text has B 1.02"),
    # The maps window as it was: its page, the selected cell and the table's scroll position.
    ("maps", "towns", [shot("start"), click(30, 18), WHEEL_DOWN, click(*town_cell(3)), shot("before"),
                       keys("Return"), into(WINDSNOW), keys("Escape"), into("maps"), shot("after")],
     "other shot start before, same shot before after, closes windsnow-any"),
    # Word and the записка from the table menu: by a right click and by the
    # keyboard (Shift+F10); the записка's window driven with Tab and Enter.
    ("main", "wall", [rclick(*WALL_CELL), menu_item(MENU_WORD)] + save_as("real-wall.docx"), "file real-wall.docx"),
    ("main", "wall", [body("wall"), keys("shift+F10"), menu_item(MENU_ADD), keys("shift+F10"), menu_item(MENU_REPORT),
                      into("report"), shot("one"), keys(TAB, "Return"), shot("none")],
     "opens report, other shot one none"),
    ("main", "wall", [rclick(*WALL_CELL), menu_item(MENU_ADD), rclick(*WALL_CELL), menu_item(MENU_REPORT),
                      into("report"), keys(*[TAB] * 3, "Return")] + save_as("real-report.docx"),
     "file real-report.docx"),
    # The load combinations of the floor, from the live loads table's menu at
    # its first room: Gk = gн 1.52, Qk = 1.5 of category A (ψ0 0.7, ψ1 0.5,
    # ψ2 0.3). ULS 6.10: 1.35 × 1.52 + 1.50 × 1.5 = 2.052 + 2.25 = 4.302;
    # SLS 6.14b: 1.52 + 1.5 = 3.02; 6.15b: 1.52 + 0.75 = 2.27; 6.16b:
    # 1.52 + 0.45 = 1.97. A row a combination under the heading row.
    ("slab", "live", COMBINATIONS + [click(*RESULTS), copy("A")],
     "opens combinations-slab, table A 5 4, text has A 1.35 × 1.52 + 1.50 × 1.5\t4.302, "
     "text has A 1.52 + 1.5\t3.02, text has A 1.52 + 0.5 × 1.5\t2.27, text has A 1.52 + 0.3 × 1.5\t1.97"),
    # A permanent action added by hand: the two are written as their sum,
    # 1.52 + 4.50 = 6.02; ULS 1.35 × 6.02 + 2.25 = 8.127 + 2.25 = 10.377. A
    # decimal comma frames the field in red and leaves the heading row alone;
    # mended, the same rows come back.
    ("slab", "live", COMBINATIONS + [click(*ADD_GK), typing("Настилка"), keys(TAB), typing("4.50"),
                                     red("good", *gk_field(1)), click(*RESULTS), copy("A"),
                                     click(*gk_value(1)), keys("ctrl+a"), typing("4,50"), red("comma", *gk_field(1)),
                                     click(*RESULTS), copy("B"),
                                     click(*gk_value(1)), keys("ctrl+a"), typing("4.50"), red("mended", *gk_field(1)),
                                     click(*RESULTS), copy("C")],
     "table A 5 4, text has A 1.35 × 6.02 + 1.50 × 1.5\t10.377, text has A 6.02 + 1.5\t7.52, "
     "not red good, red comma, not red mended, table B 1 4, same text A C"),
    # γQ typed as 1.30 (1.35 × 1.52 + 1.30 × 1.5 = 2.052 + 1.95 = 4.002): the
    # field turns yellow and the line under the factors names it; the
    # recommended values bring back the rows, the field and the line.
    ("slab", "live", COMBINATIONS + [click(*RESULTS), copy("A"), yellow("before", *GAMMA_Q_FIELD),
                                     part("before", *DIFFERENCES),
                                     click(*GAMMA_Q), keys("ctrl+a"), typing("1.30"), yellow("typed", *GAMMA_Q_FIELD),
                                     part("typed", *DIFFERENCES), click(*RESULTS), copy("B"),
                                     click(*RECOMMENDED), yellow("back", *GAMMA_Q_FIELD), part("back", *DIFFERENCES),
                                     click(*RESULTS), copy("C")],
     "text has B 1.35 × 1.52 + 1.30 × 1.5\t4.002, text lacks B 1.50 ×, text has C 1.50 × 1.5\t4.302, "
     "same text A C, not yellow before, yellow typed, not yellow back, other shot before typed, same shot before back"),
    # The results table's own menu: Избери всичко, then Копирай.
    ("slab", "live", COMBINATIONS + [click(*RESULTS), rclick(*RESULTS), menu_item(MENU_SELECT_ALL),
                                     rclick(*RESULTS), menu_item(MENU_COPY), clip("M"), copy("K")],
     "table M 5 4, text has M 1.35 × 1.52 + 1.50 × 1.5\t4.302, same text M K"),
    # From the wind and snow window's button: the town's roof snow and wind.
    ("maps", "towns", [dclick(*BURGAS), into("windsnow-burgas"), click(*WINDSNOW_COMBINATIONS),
                       into("combinations-burgas"), click(*RESULTS), copy("A")],
     "opens combinations-burgas, text has A водещо: Сняг, text has A водещо: Вятър"),
]


# --- The X server and the program -----------------------------------------

def shown_windows(pid):
    return [w for w in xdo("search", "--onlyvisible", "--pid", pid).split()]


def find_window(title, timeout=10.0, proc=None):
    end = time.time() + timeout
    while time.time() < end and (proc is None or proc.poll() is None):
        found = xdo("search", "--onlyvisible", "--name", "^" + re.escape(title) + "$").split()
        if found:
            return found[0]
        time.sleep(0.1)
    return None


def find_window_starting(prefix, timeout=10.0):
    end = time.time() + timeout
    while time.time() < end:
        found = xdo("search", "--onlyvisible", "--name", "^" + re.escape(prefix)).split()
        if found:
            return found[0]
        time.sleep(0.1)
    return None


def origin(wid):
    g = dict(line.split("=") for line in xdo("getwindowgeometry", "--shell", wid).split())
    return int(g["X"]), int(g["Y"])


class Program:
    def __init__(self, env):
        self.proc = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.main = find_window(WINDOWS["main"][0], timeout=60, proc=self.proc)
        if not self.main:
            code = self.end()
            raise RuntimeError(f"the main window did not appear (exit status {code}): "
                               + self.proc.stderr.read().decode(errors="replace")[-300:])
        end = time.time() + 10  # the splash screen closes about 3 s after it shows
        while len(shown_windows(self.proc.pid)) > 1 and time.time() < end:
            time.sleep(0.1)
        time.sleep(0.3)
        xdo("windowfocus", "--sync", self.main)

    def alive(self):
        return self.proc.poll() is None

    def end(self):
        if self.alive():
            self.proc.send_signal(signal.SIGTERM)
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        return self.proc.returncode


# --- Pictures ------------------------------------------------------------------

# The marks of a field: a strong red frame (a text that does not read), the
# pale yellow ground of a factor typed other than its recommended value.
COLOURS = {
    "red": lambda r, g, b: r > 180 and g < 80 and b < 80,
    "yellow": lambda r, g, b: r > 230 and g > 220 and 130 < b < 200,
}

class Picture:
    def __init__(self, path):
        data = open(path, "rb").read()
        fields, pos = [], 0
        while len(fields) < 4:  # P6 width height maxval
            while data[pos:pos + 1].isspace():
                pos += 1
            start = pos
            while not data[pos:pos + 1].isspace():
                pos += 1
            fields.append(data[start:pos])
        self.w, self.h, self.px = int(fields[1]), int(fields[2]), data[pos + 1:]

    def row(self, y, x0, x1):
        return self.px[(y * self.w + x0) * 3:(y * self.w + x1) * 3]

    def area(self, x0, y0, x1, y1):
        return b"".join(self.row(y, x0, x1) for y in range(y0, y1))

    def count(self, colour):
        """How many pixels are of the colour (a key of COLOURS)."""
        px, like = self.px, COLOURS[colour]
        return sum(1 for i in range(0, len(px) - 2, 3) if like(px[i], px[i + 1], px[i + 2]))

    def line_rows(self, x0, y0, x1, y1, grey):
        """The rows of the area that are a grid line across (nine tenths of) its width."""
        def is_line(y):
            row = self.row(y, x0, x1)
            return sum(row[i:i + 3] == grey for i in range(0, len(row), 3)) * 10 >= (x1 - x0) * 9
        return [y - y0 for y in range(y0, y1) if is_line(y)]


# --- One case ------------------------------------------------------------------

class Case:
    def __init__(self, program, window, table, name):
        self.program, self.table, self.name = program, table, name
        self.texts, self.strips, self.pictures = {}, {}, 0
        self.flags, self.shots = {}, {}
        self.title = WINDOWS[window][0]
        opener = WINDOWS[window][1]
        if opener:
            self.click_at(program.main, opener)
            self.wid = find_window(self.title)
            if not self.wid:
                raise RuntimeError(self.title + " did not open")
            time.sleep(0.4)
        else:
            self.wid = program.main
        xdo("windowfocus", "--sync", self.wid)
        time.sleep(0.2)

    def click_at(self, wid, point):
        ox, oy = origin(wid)
        xdo("mousemove", "--sync", ox + point[0], oy + point[1])
        xdo("click", 1)
        time.sleep(0.3)

    def table_picture(self, label):
        _, (x, y, w, h), _, _, _ = TABLES[self.table]
        ox, oy = origin(self.wid)
        self.pictures += 1
        path = os.path.join(OUT, f"{self.name}-{self.pictures}-{label}.ppm")
        run(PEEK, "grab", ox + x, oy + y, w, h, path)
        return Picture(path)

    def step(self, kind, arg):
        if kind == "into":  # before anything asks where the window is: the last one may be gone
            if arg == WINDSNOW:
                wid = find_window_starting(WINDSNOW)
            else:
                wid = find_window(WINDOWS[arg][0])
            if not wid:
                raise RuntimeError(f"the window {arg} is not shown")
            self.wid = wid
            xdo("windowfocus", "--sync", wid)
            time.sleep(0.4)
            return
        ox, oy = origin(self.wid)
        if kind == "keys":
            xdo("key", "--delay", 120, *arg)
        elif kind == "type":
            xdo("type", "--delay", 120, arg)
        elif kind == "click":
            self.click_at(self.wid, arg)
        elif kind == "wheel":
            _, (x, y, w, h), fh, fw, _ = TABLES[self.table]
            xdo("mousemove", "--sync", ox + x + (fw + w) // 2, oy + y + (fh + h) // 2)
            for _ in range(arg):
                xdo("click", 5)
                time.sleep(0.15)
        elif kind == "drag":
            x0, y0, x1, y1 = arg
            xdo("mousemove", "--sync", ox + x0, oy + y0)
            xdo("mousedown", 1)
            for i in range(1, 11):
                time.sleep(0.03)
                xdo("mousemove", "--sync", ox + x0 + (x1 - x0) * i // 10, oy + y0 + (y1 - y0) * i // 10)
            xdo("mouseup", 1)
        elif kind == "copy":
            xdo("key", "--delay", 120, "ctrl+a", "ctrl+c")
            time.sleep(0.3)
            self.texts[arg] = run(PEEK, "clip", check=False)
        elif kind == "clip":
            time.sleep(0.3)
            self.texts[arg] = run(PEEK, "clip", check=False)
        elif kind == "pause":
            time.sleep(arg)
        elif kind == "strip":
            self.strips[arg] = self.table_picture("strip-" + arg)
        elif kind in ("dclick", "rclick"):
            xdo("mousemove", "--sync", ox + arg[0], oy + arg[1])
            if kind == "dclick":
                xdo("click", "--repeat", 2, "--delay", 80, 1)
            else:
                xdo("click", 3)
            time.sleep(0.3)
        elif kind in ("red", "yellow", "part"):
            name, x, y, w, h = arg
            self.pictures += 1
            path = os.path.join(OUT, f"{self.name}-{self.pictures}-{kind}-{name}.ppm")
            run(PEEK, "grab", ox + x, oy + y, w, h, path)
            if kind == "part":
                self.shots[name] = Picture(path)
            else:
                self.flags[kind, name] = Picture(path).count(kind) >= 40
        elif kind == "shot":
            g = dict(line.split("=") for line in xdo("getwindowgeometry", "--shell", self.wid).split())
            self.pictures += 1
            path = os.path.join(OUT, f"{self.name}-{self.pictures}-shot-{arg}.ppm")
            run(PEEK, "grab", ox, oy, g["WIDTH"], g["HEIGHT"], path)
            self.shots[arg] = Picture(path)
        time.sleep(0.25)

    def body_and_strip(self, picture):
        """The heading rows and the ordinary rows, without scroll bars or frame."""
        _, (_, _, w, h), fh, fw, _ = TABLES[self.table]
        right, bottom = w - 1 - SCROLL_BAR, h - 1 - SCROLL_BAR
        return (picture.area(1, 1, right, 1 + fh),
                (fw + 1, 1 + fh, right, bottom))

    def check(self, expectation, before):
        failures = []
        for part in (p.strip() for p in expectation.split(",")):
            words = part.split()
            if part == "lives":
                pass
            elif part in ("rows move whole", "headings stay"):
                after = self.table_picture("after")
                old_strip, (x0, y0, x1, y1) = self.body_and_strip(before)
                new_strip, _ = self.body_and_strip(after)
                if before.area(x0, y0, x1, y1) == after.area(x0, y0, x1, y1):
                    failures.append("the rows did not move")
                grey = before.row(y0 + ROW - 1, x0 + 4, x0 + 5)  # under the first ordinary row at the start
                lines_before = before.line_rows(x0, y0, x1, y1, grey)
                lines_after = after.line_rows(x0, y0, x1, y1, grey)
                if not lines_before or lines_before != lines_after:
                    failures.append(f"grid lines at {lines_before} before, {lines_after} after: a row is cut")
                if part == "headings stay":
                    if self.body_and_strip(self.strips["before"])[0] != new_strip:
                        failures.append("the heading rows changed")
            elif (words[0] == "same" and words[1] == "text") or words[0] == "new":
                a, b = self.texts.get(words[2], ""), self.texts.get(words[3], "")
                if not a:
                    failures.append(f"nothing was copied as {words[2]}")
                elif (a == b) != (words[0] == "same"):
                    failures.append(f"{words[2]} and {words[3]} are {'different' if a != b else 'the same'}")
            elif words[0] == "text" and words[1] == "lacks":
                wanted = part.split(None, 3)[3]  # as written: it may hold spaces and tabs
                if not self.texts.get(words[2]):
                    failures.append(f"nothing was copied as {words[2]}")
                elif wanted in self.texts[words[2]]:
                    failures.append(f"the copied text {words[2]} holds {wanted}: {self.texts[words[2]][:120]!r}")
            elif words[0] in ("red", "yellow") or (words[0] == "not" and words[1] in ("red", "yellow")):
                colour, name = words[-2], words[-1]
                marks = {"red": "framed in red", "yellow": "on a yellow ground"}
                if (colour, name) not in self.flags:
                    failures.append(f"no picture {name} of the field")
                elif self.flags[colour, name] != (words[0] != "not"):
                    failures.append(f"the field is {'not ' if not self.flags[colour, name] else ''}"
                                    f"{marks[colour]} at {name}")
            elif words[0] == "table":
                text, rows, columns = self.texts.get(words[1], ""), int(words[2]), int(words[3])
                lines = text.split("\n")
                if lines[-1] == "":  # every line ends in a line feed
                    lines.pop()
                widths = sorted({line.count("\t") + 1 for line in lines})
                if len(lines) != rows or widths != [columns]:
                    failures.append(f"the copied text {words[1]} is {len(lines)} lines of {widths} cells, "
                                    f"not {rows} of {columns}: {text[:120]!r}")
            elif words[0] in ("same", "other") and words[1] == "shot":
                a, b = self.shots.get(words[2]), self.shots.get(words[3])
                if not a or not b:
                    failures.append("a picture of the window is missing")
                elif (a.px == b.px) != (words[0] == "same"):
                    failures.append(f"the window looks {'different' if a.px != b.px else 'the same'} "
                                    f"in {words[2]} and {words[3]}")
            elif words[0] == "closes":
                time.sleep(0.5)
                if words[1] == "windsnow-any":
                    if find_window_starting(WINDSNOW, timeout=0.5):
                        failures.append("a wind and snow window is still shown")
                elif find_window(WINDOWS[words[1]][0], timeout=0.5):
                    failures.append(f"the window {WINDOWS[words[1]][0]} is still shown")
            elif words[0] == "text":
                wanted = part.split(None, 3)[3]
                if wanted not in self.texts.get(words[2], ""):
                    failures.append(f"the copied text {words[2]} does not hold {wanted}: "
                                    f"{self.texts.get(words[2], '')[:80]!r}")
            elif part == "window closes":
                time.sleep(0.5)
                if find_window(self.title, timeout=0.5):
                    failures.append("the window is still shown")
            elif words[0] == "file":
                path = os.path.join(OUT, words[1])
                if not os.path.isfile(path) or os.path.getsize(path) == 0:
                    failures.append(f"no file {path}")
                else:
                    os.remove(path)
            elif words[0] == "opens":
                if not find_window(WINDOWS[words[1]][0], timeout=3):
                    failures.append(f"the window {WINDOWS[words[1]][0]} did not open")
            else:
                raise ValueError("unknown expectation: " + part)
        return failures


def main():
    os.makedirs(OUT, exist_ok=True)
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display)
    env.pop("QT_QPA_PLATFORM", None)
    os.environ["DISPLAY"] = display
    failed = []
    try:
        for n, (window, table, gesture, expectation) in enumerate(CASES, 1):
            name = f"{n:02d}-{window}-{table or 'window'}"
            if ONLY and name not in ONLY and str(n) not in ONLY:
                continue
            program = None
            try:
                try:
                    program = Program(env)
                except RuntimeError as e:  # now and then the X connection is refused at start: once more
                    if "platform plugin" not in str(e):
                        raise
                    print(f"     ({name}: the program could not connect to the X server; started again)")
                    program = Program(env)
                case = Case(program, window, table, name)
                needs_before = any(p.strip() in ("rows move whole", "headings stay") for p in expectation.split(","))
                before = case.table_picture("before") if needs_before else None
                for kind, arg in gesture:
                    case.step(kind, arg)
                time.sleep(0.3)
                failures = case.check(expectation, before) if program.alive() else []
            except Exception as e:  # a window that did not appear, a helper that failed
                failures = [f"{type(e).__name__}: {e}"]
            time.sleep(0.2)
            if program and not program.alive():
                failures.append(f"the program ended (exit status {program.proc.returncode})")
            if program:
                program.end()
            gesture_text = " ".join(k + ("" if a is None else ":" + str(a)) for k, a in gesture)
            print(f"{'ok  ' if not failures else 'FAIL'} {name}: {gesture_text[:90]} -> {expectation}")
            for f in failures:
                print("       " + f)
            if failures:
                failed.append(name)
            else:
                for f in os.listdir(OUT):
                    if f.startswith(name + "-"):
                        os.remove(os.path.join(OUT, f))
    finally:
        xvfb.terminate()
        xvfb.wait()
    print(f"{len(failed)} of {len(CASES) if not ONLY else len(ONLY)} cases failed" + (": " + " ".join(failed) if failed else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
