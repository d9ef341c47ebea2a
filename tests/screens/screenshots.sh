#!/bin/sh
# Runs the screenshot program on a real X server (Xvfb).
# usage: screenshots.sh <screenshot_windows binary> <output folder>
set -eu
unset QT_QPA_PLATFORM
exec xvfb-run -a -s "-screen 0 1600x1000x24" "$1" "$2"
