#!/usr/bin/python3
"""Screenshots of the Windows program under Wine for docs/: the main window and
the slab window, each its client area, as Windows draws them (the Windows
style, Tahoma, Qt's Bulgarian texts built in).

usage: tools/make-windows-screenshots.py <veltora.exe> <x11_peek> [folder]   (default docs)

Runs veltora.exe with a Wine folder of its own (a temporary one, removed
afterwards, with Wine's Tahoma and Marlett in its Fonts as Windows has them)
on an X server of its own (Xvfb); clicks by real X input (xdotool).
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "x11"))
from xserver import start_xvfb, xdo  # noqa: E402

SLAB_BUTTON = (824, 292)   # "Плочи" in the main window's client area


def window(name, timeout=120):
    end = time.time() + timeout
    while time.time() < end:
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], capture_output=True, text=True)
        ids = r.stdout.split()
        if ids:
            return ids[-1]
        time.sleep(0.3)
    raise SystemExit(f"no window {name!r} after {timeout} s")


def geometry(wid):
    g = dict(line.split("=") for line in xdo("getwindowgeometry", "--shell", wid).split())
    return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])


def grab(peek, wid, path):
    time.sleep(1.5)  # the last repaint
    x, y, w, h = geometry(wid)
    subprocess.run([peek, "grab", str(x), str(y), str(w), str(h), path], check=True,
                   env=dict(os.environ, QT_QPA_PLATFORM="xcb"), stderr=subprocess.DEVNULL)
    print(path)


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    exe, peek = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    out = os.path.abspath(sys.argv[3] if len(sys.argv) == 4 else os.path.join(HERE, "..", "docs"))
    prefix = tempfile.mkdtemp(prefix="veltora-wine-")
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    os.environ["DISPLAY"] = display
    program = None
    try:
        subprocess.run(["wineboot", "-i"], env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        fonts = os.path.join(prefix, "drive_c", "windows", "Fonts")
        for font in glob.glob("/usr/share/wine/fonts/tahoma*.ttf") + ["/usr/share/wine/fonts/marlett.ttf"]:
            shutil.copy(font, fonts)
        program = subprocess.Popen(["wine", exe], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        main_window = window(r"^Велтора v\.")
        time.sleep(4)  # the splash screen closes
        grab(peek, main_window, os.path.join(out, "windows-main.png"))
        x, y, _, _ = geometry(main_window)
        xdo("mousemove", "--sync", x + SLAB_BUTTON[0], y + SLAB_BUTTON[1])
        xdo("click", 1)
        grab(peek, window("^Велтора за плочи$"), os.path.join(out, "windows-slab.png"))
    finally:
        if program:
            program.kill()
        subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)
        xvfb.kill()
        shutil.rmtree(prefix, ignore_errors=True)


if __name__ == "__main__":
    main()
