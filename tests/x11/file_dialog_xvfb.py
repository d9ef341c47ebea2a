#!/usr/bin/env python3
"""A save dialog cannot destroy the user's files: the real program on Xvfb, as
nobody in a sandbox (sandbox.py), its wall table's "Запиши като Excel…"
dialog taken to the user's home, a folder of it selected in the list, then
the Delete key, and the list's context menu with its second item (Delete,
where the dialog offers it); any confirmation that appears is answered Yes.
Afterwards the folder and everything else outside the working folder must
be as they were.

usage: file_dialog_xvfb.py <veltora> <x11_peek> <output folder>
"""
import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sandbox import Sandbox, enter_private_tmp, own_runtime_folder, sandbox_parent  # noqa: E402
from xserver import is_menu, run, start_xvfb, window_name, windows_of, xdo  # noqa: E402

PROGRAM, PEEK, OUT = map(os.path.abspath, sys.argv[1:4])
WALL_TABLE = (300, 200)   # a point of the wall table, in the main window's client area
EXCEL_ITEM = 3            # "Запиши като Excel…" in the table menu
FOLDER = "Документи"      # the first folder of the home's list


def wait_for(pid, count, timeout=20.0):
    """The shown windows once there are `count` of them."""
    end = time.time() + timeout
    while time.time() < end:
        shown = windows_of(pid)
        if len(shown) == count:
            return shown
        time.sleep(0.1)
    raise RuntimeError(f"expected {count} windows, saw {[window_name(w[0]) for w in windows_of(pid)]}")


def picture(name, window):
    wid, x, y, w, h = window
    run(PEEK, "grab", x, y, w, h, os.path.join(OUT, name + ".png"), check=False)


def answer_yes_if_asked(pid, count):
    """A confirmation shown over the dialog: its Yes, as a careless user does."""
    time.sleep(1.0)
    shown = windows_of(pid)
    if shown and is_menu(shown[-1][0]):   # the menu still open: its item was not offered
        xdo("key", "Escape")
        time.sleep(0.5)
        shown = windows_of(pid)
    if len(shown) <= count:
        return None
    title = window_name(shown[-1][0])
    picture("confirmation", shown[-1])
    xdo("key", "--delay", 100, "shift+Tab", "space")
    time.sleep(1.0)
    return title


def case(name, box, display, gesture):
    with open(os.path.join(OUT, name + ".stderr"), "wb") as log:
        proc = box.start(display, log)
        try:
            main = wait_for(proc.pid, 1, timeout=60)[0]
            time.sleep(3.5)  # the splash screen has closed
            main = wait_for(proc.pid, 1)[0]
            xdo("mousemove", main[1] + WALL_TABLE[0], main[2] + WALL_TABLE[1], "click", 3)
            time.sleep(0.5)
            xdo("key", "--delay", 80, *(["Down"] * EXCEL_ITEM), "Return")
            dialog = wait_for(proc.pid, 2)[-1]
            # To the user's home, as one types a folder in the name box.
            xdo("key", "ctrl+a")
            xdo("type", "--delay", 20, box.home)
            xdo("key", "Return")
            time.sleep(0.8)
            xdo("key", "--delay", 150, "shift+Tab", "End", "Home")  # moving selects
            time.sleep(0.5)
            picture(name + "-selected", dialog)
            asked = gesture(proc.pid, dialog)
            shown = windows_of(proc.pid)
            picture(name + "-after", shown[-1])
            if len(shown) != 2:
                raise RuntimeError("after the gesture: " + ", ".join(window_name(w[0]) for w in shown))
            xdo("key", "Escape")
            time.sleep(0.5)
            return asked, proc.poll()
        finally:
            proc.terminate()
            proc.wait(20)


def delete_key(pid, dialog):
    xdo("key", "Delete")
    return answer_yes_if_asked(pid, 2)


def context_menu(pid, dialog):
    xdo("key", "Menu")
    menu = wait_for(pid, 3)[-1]
    picture("context-menu", menu)
    _, x, y, w, h = menu
    # Four items (Rename, Delete, Show hidden files, New Folder) and two
    # separators: the second item stands a little above a third of the height.
    xdo("mousemove", x + w // 2, y + h * 30 // 100, "click", 1)
    return answer_yes_if_asked(pid, 2)


def main():
    os.makedirs(OUT, exist_ok=True)
    enter_private_tmp()
    own_runtime_folder(OUT)
    xvfb, display = start_xvfb()
    os.environ["DISPLAY"] = display
    failed = 0
    try:
        for name, gesture in (("delete-key", delete_key), ("context-menu", context_menu)):
            box = Sandbox(os.path.join(sandbox_parent(), "dialog-" + name), PROGRAM)
            before = box.listing()
            if not os.path.isdir(os.path.join(box.home, FOLDER)):
                raise SystemExit("the fixture has no folder " + FOLDER)
            try:
                asked, status = case(name, box, display, gesture)
            except RuntimeError as e:
                print(f"FAIL {name}: {e}")
                failed += 1
                continue
            problems, _ = box.changes(before, box.listing())
            box.remove()
            if status not in (None, 0):
                problems.append(f"the program ended with status {status}")
            print(f"{'ok  ' if not problems else 'FAIL'} {name}: "
                  + (f"a confirmation {asked!r} was shown and answered Yes" if asked else "no confirmation was shown"))
            for p in problems:
                print("       " + p)
            failed += bool(problems)
    finally:
        xvfb.terminate()
        xvfb.wait()
    print(f"{failed} of 2 cases failed")
    return 1 if failed else 0


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))  # stop the X server and the program too
    sys.exit(main())
