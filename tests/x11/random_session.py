#!/usr/bin/env python3
"""A long random session of real X input on the real program: clicks, double
clicks, right clicks, drags, the wheel, keys and typed texts, in whatever
window or dialog is on top (its file dialogs, message boxes, print preview
and menus included), plus now and then a click on a main window button or a
pick from a table's menu so that every window and dialog gets its turn.

usage: random_session.py <veltora> <x11_peek> <output folder> [--seeds 1,2,3] [--events 1500]

Each seed gives the same events in the same order (the windows' positions
and the timing may still differ). The program runs as nobody in a sandbox
(sandbox.py) and must stay sound throughout: the session fails on a crash
(an exit by a signal or with a status other than 0), on any report of
AddressSanitizer or UndefinedBehaviorSanitizer in its error output, on a
hang (no answer to a ping for 60 s), and on any change outside its working
folder. A failure prints the seed and the last events before it. A program
that was closed by the session (its "Изход", say) is started again.
"""
import argparse
import collections
import os
import random
import re
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sandbox import Sandbox, enter_private_tmp, own_runtime_folder, sandbox_parent  # noqa: E402
from xserver import answers, start_xvfb, window_name, windows_of, xdo  # noqa: E402

MAIN_TITLE = re.compile(r"^Велтора v")
# The main window's buttons that open the other windows (client area pixels).
OPENERS = [(824, 292), (824, 332), (824, 372), (64, 455), (183, 455)]
KEYS = ["Tab", "shift+Tab", "Return", "Escape", "space", "Up", "Down", "Left", "Right", "Prior", "Next",
        "Home", "End", "ctrl+Home", "ctrl+End", "ctrl+a", "ctrl+c", "Delete", "BackSpace", "F2", "Menu",
        "shift+F10", "alt+Down", "shift+Down", "shift+Right", "ctrl+v", "alt+F4", "F4", "ctrl+z"]
TEXTS = ["0.5", "12.5", "0.25", "abc", "1e5000", "-3", "8,6", "Велтора", "   ", "0.", ".", "1E308",
         "999999999999999999999", "0.020", "2", "-0", "x1", "20", "1e-400", "плоча"]
SANITIZER = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|UndefinedBehaviorSanitizer")
PING_EVERY = 25
HANG_MS = 60000


class Failure(Exception):
    pass


class Session:
    def __init__(self, args, seed, display):
        self.args, self.seed, self.display = args, seed, display
        self.rng = random.Random(seed)
        self.history = collections.deque(maxlen=25)
        self.titles = collections.Counter()
        self.starts = 0
        self.box = Sandbox(os.path.join(sandbox_parent(), f"session-{seed}"), args.program)
        self.log_path = os.path.join(args.out, f"seed-{seed}.stderr")
        self.log = open(self.log_path, "wb")
        self.proc = None

    # --- the program -----------------------------------------------------------
    def start(self, attempts=3):
        self.starts += 1
        self.proc = self.box.start(self.display, self.log)
        end = time.time() + 120
        while time.time() < end:
            if self.proc.poll() is not None:
                self.log.flush()
                with open(self.log_path, "rb") as f:
                    refused = b"could not connect to display" in f.read()[-2000:]
                if refused and attempts > 1:   # the X server turned the connection away: once more
                    self.history.append("(the X server refused the program's connection; started again)")
                    return self.start(attempts - 1)
                raise Failure(f"the program ended while starting (status {self.proc.returncode})")
            shown = windows_of(self.proc.pid)
            if any(MAIN_TITLE.match(window_name(w[0])) for w in shown) and len(shown) == 1:
                self.main = shown[0][0]
                return
            time.sleep(0.2)
        raise Failure("the main window did not appear within 120 s")

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(20)
            except Exception:
                self.proc.kill()
                self.proc.wait()

    def check(self, ping):
        self.log.flush()
        with open(self.log_path, "rb") as f:
            text = f.read().decode(errors="replace")
        if SANITIZER.search(text):
            raise Failure("a sanitizer report:\n" + text[-3000:])
        code = self.proc.poll()
        if code is not None:
            if code != 0:
                raise Failure(f"the program ended with status {code}:\n" + text[-2000:])
            self.history.append("(the program was closed; started again)")
            self.start()
            return
        if ping and not answers(self.args.peek, self.main, HANG_MS):
            if self.proc.poll() is None:
                raise Failure(f"the program did not answer a ping within {HANG_MS // 1000} s: a hang")
            self.check(False)

    # --- the events ----------------------------------------------------------------
    def event(self):
        r = self.rng
        shown = windows_of(self.proc.pid)
        if not shown:
            return "no window shown"
        target = shown[-1] if r.random() < 0.85 else r.choice(shown)
        wid, wx, wy, ww, wh = target
        name = window_name(wid)
        self.titles[name or "(a menu or an untitled window)"] += 1
        def point():
            return wx + r.randrange(max(ww, 1)), wy + r.randrange(max(wh, 1))
        kind = r.choices(["click", "right", "double", "drag", "wheel", "key", "type", "open", "menu", "back"],
                         weights=[30, 5, 5, 6, 8, 24, 10, 6, 6, 4])[0]
        if kind == "back":   # leave a dialog or menu, so that the others get their turn too
            xdo("key", "Escape")
            return f"key Escape in {name!r}"
        if kind == "open":
            if wid != self.main:
                kind = "key"
            else:
                x, y = r.choice(OPENERS)
                xdo("mousemove", wx + x, wy + y, "click", 1)
                return f"open: click {x},{y} of the main window"
        if kind == "menu":   # a right click, then an item of whatever menu it opened
            x, y = point()
            downs = r.randrange(1, 8)
            xdo("mousemove", x, y, "click", 3)
            time.sleep(0.15)
            xdo("key", "--delay", 10, *(["Down"] * downs), "Return")
            return f"menu: right click {x - wx},{y - wy} in {name!r}, Down x{downs}, Return"
        if kind == "key":
            key = r.choice(KEYS)
            xdo("key", key)
            return f"key {key} in {name!r}"
        if kind == "type":
            text = r.choice(TEXTS)
            xdo("type", "--delay", 5, text)
            return f"type {text!r} in {name!r}"
        x, y = point()
        where = f"{x - wx},{y - wy} in {name!r}"
        if kind == "click":
            xdo("mousemove", x, y, "click", 1)
        elif kind == "right":
            xdo("mousemove", x, y, "click", 3)
        elif kind == "double":
            xdo("mousemove", x, y, "click", "--repeat", 2, "--delay", 60, 1)
        elif kind == "wheel":
            button = r.choice([4, 5])
            xdo("mousemove", x, y, "click", "--repeat", r.randrange(1, 4), "--delay", 20, button)
            return f"wheel {'up' if button == 4 else 'down'} at {where}"
        elif kind == "drag":
            x1, y1 = point()
            xdo("mousemove", x, y, "mousedown", 1, "mousemove", (x + x1) // 2, (y + y1) // 2,
                "mousemove", x1, y1, "mouseup", 1)
            return f"drag {where} to {x1 - wx},{y1 - wy}"
        return f"{kind} {where}"

    def run(self):
        t0 = time.time()
        before = self.box.listing()
        try:
            self.start()
            for n in range(1, self.args.events + 1):
                self.history.append(f"{n}: {self.event()}")
                time.sleep(0.02)
                self.check(ping=(n % PING_EVERY == 0))
                if n % 1000 == 0:
                    print(f"     seed {self.seed}: {n} events, {time.time() - t0:.0f} s", flush=True)
            time.sleep(0.5)
            self.check(ping=True)
        except Failure as e:
            self.stop()
            print(f"FAIL seed {self.seed}: {e}")
            print("  the last events:")
            for h in self.history:
                print("    " + h)
            return False
        finally:
            self.stop()
            self.log.close()
        problems, notes = self.box.changes(before, self.box.listing())
        self.box.remove()
        for n in notes:
            print(f"     seed {self.seed}: {n}")
        seen = ", ".join(f"{t} ×{c}" for t, c in sorted(self.titles.items()))
        print(f"{'ok  ' if not problems else 'FAIL'} seed {self.seed}: {self.args.events} events in "
              f"{time.time() - t0:.0f} s, the program started {self.starts} times; windows: {seen}")
        for p in problems:
            print("       outside the working folder, " + p)
        return not problems


def main():
    p = argparse.ArgumentParser()
    p.add_argument("program")
    p.add_argument("peek")
    p.add_argument("out")
    p.add_argument("--seeds", default=os.environ.get("VELTORA_SESSION_SEEDS", "1,2,3"))
    p.add_argument("--events", type=int, default=int(os.environ.get("VELTORA_SESSION_EVENTS", "1500")))
    args = p.parse_args()
    args.program, args.peek, args.out = map(os.path.abspath, (args.program, args.peek, args.out))
    os.makedirs(args.out, exist_ok=True)
    private = enter_private_tmp()
    own_runtime_folder(args.out)
    print(f"random session: seeds {args.seeds}, {args.events} events each; "
          f"{'a private /tmp' if private else 'the system /tmp (no private mount namespace here)'}", flush=True)
    xvfb, display = start_xvfb()
    os.environ["DISPLAY"] = display
    try:
        results = [Session(args, int(s), display).run() for s in args.seeds.split(",")]
    finally:
        xvfb.terminate()
        xvfb.wait()
    failed = results.count(False)
    print(f"{failed} of {len(results)} seeds failed")
    return 1 if failed else 0


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))  # stop the X server and the program too
    sys.exit(main())
