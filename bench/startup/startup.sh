#!/bin/sh
# Times the start-up of the real program's windows (offscreen, quitting as soon
# as the main window is first shown; bench/startup/veltora_until_shown.cpp) against a bare Qt program that shows one empty
# window, over several runs each; prints both medians and their ratio.
# usage: bench/startup/startup.sh <build dir> [runs] [emulator]
# With an emulator (wine), the Windows programs of a Windows build are timed
# through it, on the X server of $DISPLAY, as a user starts them there.
set -eu
build="${1:-build/test}"
runs="${2:-15}"
emulator="${3:-}"
[ -n "$emulator" ] || export QT_QPA_PLATFORM=offscreen
python3 - "$build" "$runs" "$emulator" <<'PY'
import os, statistics, subprocess, sys, time
build, runs = sys.argv[1], int(sys.argv[2])
emulator = sys.argv[3].split() if sys.argv[3] else []
suffix = ".exe" if emulator else ""
def median_ms(cmd, env):
    times = []
    for _ in range(runs + 1):
        # A run that fails shows its error output; through an emulator a
        # start that the emulator itself failed (Wine's exit status 1 before
        # the program ran) is timed once more, and told.
        for attempt in (1, 2):
            t = time.perf_counter()
            r = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            if r.returncode == 0:
                break
            print(f"{' '.join(cmd)}: exit status {r.returncode}: {r.stderr.decode(errors='replace')[-2000:]}")
            if not emulator or attempt == 2:
                sys.exit(1)
        times.append((time.perf_counter() - t) * 1000)
    return statistics.median(times[1:])   # the first run warms the caches
env = dict(os.environ)
bare = median_ms(emulator + [os.path.join(build, "bench", "bare_qt_window" + suffix)], env)
prog = median_ms(emulator + [os.path.join(build, "bench", "veltora_until_shown" + suffix)], env)
print(f"bare Qt window: {bare:.1f} ms median over {runs} runs")
print(f"veltora:        {prog:.1f} ms median over {runs} runs")
print(f"ratio:          {prog / bare:.2f}")
PY
