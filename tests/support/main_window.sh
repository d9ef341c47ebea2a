# Sourced by the shell tests that drive the real program under Xvfb:
#   start_program <program>   starts it in the background ($pid) and waits up
#                             to 15 s for its main window ($wid); returns 1 if
#                             the window never shows (the program is killed).
start_program() {
  "$1" & pid=$!
  wid=""
  for i in $(seq 150); do
    wid=$(xdotool search --onlyvisible --name "^Велтора v\.[0-9]+\.[0-9]+$" 2>/dev/null | head -n 1)
    [ -n "$wid" ] && return 0
    sleep 0.1
  done
  kill "$pid" 2>/dev/null
  return 1
}
