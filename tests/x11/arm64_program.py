#!/usr/bin/env python3
"""The arm64 program under qemu-user shows the same wall table as the x86-64
program: each runs on an X server of its own (Xvfb) until its main window
shows and its splash screen has closed; then a click into the wall table and
Ctrl+A, Ctrl+C by real X input (xdotool), and the clipboard read back with
xclip, as tab-separated text and as HTML. The two copies, the two titles and
the two main windows' sizes must be equal, and the text must be the whole
wall table (45 rows of 14 cells).

usage: arm64_program.py <arm64 veltora> <x86-64 veltora> <output folder>

The output folder keeps each program's error output and clipboard texts.
"""
import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xserver import start_xvfb, window_name, windows_of, xdo  # noqa: E402

# As cmake/aarch64-linux-gnu.cmake runs the arm64 programs.
QEMU = ["qemu-aarch64"]
MAIN_TITLE = re.compile(r"^Велтора v\.[0-9]+\.[0-9]+$")
FIRST_LOAD = (8 + 50 + 25, 8 + 3 * 22 + 11)  # a cell of the wall table, in the main window's client area
ROWS, COLUMNS = 45, 14                        # the wall table: 3 heading rows and 42 heights


def wait(what, test, timeout, proc):
    """test()'s first true answer, polled until timeout; fails if the program ends meanwhile."""
    end = time.time() + timeout
    while time.time() < end:
        if proc.poll() is not None:
            raise RuntimeError(f"the program ended (exit status {proc.returncode}) while waiting for {what}")
        answer = test()
        if answer:
            return answer
        time.sleep(0.2)
    raise RuntimeError(f"no {what} after {timeout} s")


def clipboard(target):
    r = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", target],
                       capture_output=True, timeout=60)
    return r.stdout.decode() if r.returncode == 0 else ""


def copy_wall_table(name, command, out, display):
    """Starts the program on `display`; returns what its main window shows and what Ctrl+A, Ctrl+C copied."""
    env = dict(os.environ, DISPLAY=display)
    env.pop("QT_QPA_PLATFORM", None)
    started = time.time()
    with open(os.path.join(out, name + ".stderr"), "wb") as log:
        proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=log)
        try:
            def main_window():
                return next((w for w in windows_of(proc.pid) if MAIN_TITLE.match(window_name(w[0]))), None)
            wid, _, _, width, height = wait("main window", main_window, 300, proc)
            shown = time.time() - started
            wait("closed splash screen", lambda: len(windows_of(proc.pid)) == 1, 60, proc)
            title = window_name(wid)
            xdo("windowfocus", "--sync", wid)
            xdo("mousemove", "--window", wid, *FIRST_LOAD)
            xdo("click", 1)
            xdo("key", "--delay", 150, "ctrl+a", "ctrl+c")
            text = wait("copied text", lambda: clipboard("UTF8_STRING"), 60, proc)
            html = clipboard("text/html")
            if proc.poll() is not None:
                raise RuntimeError(f"the program ended (exit status {proc.returncode}) after the copy")
        finally:
            if proc.poll() is None:
                proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(30)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
    for suffix, data in (("txt", text), ("html", html)):
        with open(os.path.join(out, f"{name}.{suffix}"), "w", encoding="utf-8") as f:
            f.write(data)
    print(f"{name}: main window shown after {shown:.1f} s, {width} x {height}, {title!r}; "
          f"copied {len(text)} characters of text, {len(html)} of HTML; {time.time() - started:.1f} s in all")
    return {"title": title, "size": (width, height), "text": text, "html": html}


def run_on_own_display(name, command, out):
    xvfb, display = start_xvfb()
    os.environ["DISPLAY"] = display  # for xdotool and xclip
    try:
        return copy_wall_table(name, command, out, display)
    finally:
        xvfb.terminate()
        xvfb.wait()


def run_once_more_if_turned_away(name, command, out):
    """Now and then the X server turns a starting program away: then it is started once more."""
    try:
        return run_on_own_display(name, command, out)
    except RuntimeError as e:
        with open(os.path.join(out, name + ".stderr"), errors="replace") as f:
            if "could not connect to display" not in f.read():
                raise
        print(f"{name}: the program could not connect to the X server ({e}); started again")
        return run_on_own_display(name, command, out)


def main():
    arm64, x86_64, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    seen = {"x86-64": run_once_more_if_turned_away("x86-64", [os.path.abspath(x86_64)], out),
            "arm64": run_once_more_if_turned_away("arm64", QEMU + [os.path.abspath(arm64)], out)}
    failures = []
    rows = seen["x86-64"]["text"].rstrip("\n").split("\n")
    if len(rows) != ROWS or any(len(r.split("\t")) != COLUMNS for r in rows):
        failures.append(f"the x86-64 copy is not the wall table: {len(rows)} rows, "
                        f"{sorted({len(r.split(chr(9))) for r in rows})} cells a row")
    if not seen["x86-64"]["html"].lstrip().startswith("<"):
        failures.append("the x86-64 copy has no HTML")
    for key in ("title", "size", "text", "html"):
        if seen["arm64"][key] != seen["x86-64"][key]:
            failures.append(f"the {key} differs (kept in {out})" if key in ("text", "html") else
                            f"the {key} differs: {seen['arm64'][key]!r} on arm64, {seen['x86-64'][key]!r} on x86-64")
    for f in failures:
        print("FAIL " + f)
    if not failures:
        print("the arm64 program under qemu-user copied the same wall table as the x86-64 program")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
