"""An X server of the test's own (Xvfb) and the few X requests the real-input
tests make: xdotool for input and window lookups, x11_peek for pings."""
import os
import subprocess


def start_xvfb(size="1600x1000x24"):
    """Starts Xvfb on a free display; returns (process, ":N")."""
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", size, "-nolisten", "tcp"],
                            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(r, 16)
        if not chunk:
            raise SystemExit("Xvfb did not start")
        number += chunk
    os.close(r)
    return xvfb, ":" + number.decode().strip()


def run(*args, check=True):
    return subprocess.run([str(a) for a in args], check=check, capture_output=True, text=True).stdout


def xdo(*args):
    return run("xdotool", *map(str, args), check=False)


def windows_of(pid):
    """The shown windows of a process, bottom to top: [(id, x, y, w, h)]."""
    out = xdo("search", "--onlyvisible", "--pid", pid, "--class", ".", "getwindowgeometry", "--shell", "%@")
    found, current = [], {}
    for line in out.split():
        key, _, value = line.partition("=")
        current[key] = value
        if key == "SCREEN":
            try:
                found.append((current["WINDOW"], int(current["X"]), int(current["Y"]),
                              int(current["WIDTH"]), int(current["HEIGHT"])))
            except (KeyError, ValueError):
                pass
            current = {}
    return found


def window_name(wid):
    return xdo("getwindowname", wid).strip()


def is_menu(wid):
    """Whether the window is a popup (a menu, a drop-down's list, a tool tip):
    one the window manager does not manage. Qt titles them with the program's
    name, as it does its message boxes."""
    return "Override Redirect State: yes" in run("xwininfo", "-id", wid, check=False)


def answers(peek, wid, timeout_ms):
    """Whether the program owning the window still handles its events."""
    return subprocess.run([peek, "ping", str(wid), str(timeout_ms)], capture_output=True).returncode == 0
