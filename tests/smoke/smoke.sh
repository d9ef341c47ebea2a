#!/bin/sh
# Starts the real program under Xvfb, waits for its main window, leaves it with
# the keyboard as a user would (Tab to "Изход", Space) and expects exit code 0.
set -u
program="$1"
unset QT_QPA_PLATFORM
exec xvfb-run -a -s "-screen 0 1600x1000x24" sh -c '
  program="$1"
  . "$2"
  start_program "$program" || { echo "the main window did not appear"; exit 1; }
  echo "main window shown: $wid"
  sleep 0.5
  xdotool windowfocus --sync "$wid"
  xdotool key --delay 100 Tab space
  for i in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then echo "the program did not end"; kill "$pid"; exit 1; fi
  wait "$pid"; code=$?
  echo "exit code $code"
  exit "$code"
' smoke "$program" "$(dirname "$0")/../support/main_window.sh"
