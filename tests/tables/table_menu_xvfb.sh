#!/bin/sh
# The wall table's context menu with real X input on the real program:
#   right click on a cell, click "Копирай"            -> the cell's text, decimal point
#   Menu key, Down Down Return ("... десетична запетая") -> the same with a decimal comma
#   Shift+F10, and a right click on a heading, open the menu too; Escape closes it.
# The clipboard is read with xclip while the program still owns it.
set -u
program="$1"
unset QT_QPA_PLATFORM
exec xvfb-run -a -s "-screen 0 1600x1000x24" sh -c '
  program="$1"
  . "$2"
  start_program "$program" || { echo "FAIL: the main window did not appear"; exit 1; }
  fail() { echo "FAIL: $*"; kill "$pid" 2>/dev/null; exit 1; }
  sleep 3  # the splash screen closes
  xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
  eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y: the client area on the screen
  menu_shown() {
    for i in $(seq 30); do
      xdotool search --onlyvisible --classname "veltora" 2>/dev/null | grep -vx "$wid" | grep -q . && return 0
      sleep 0.1
    done
    return 1
  }
  menu_gone() {
    for i in $(seq 30); do
      xdotool search --onlyvisible --classname "veltora" 2>/dev/null | grep -vx "$wid" | grep -q . || return 0
      sleep 0.1
    done
    return 1
  }
  clip() { xclip -o -selection clipboard 2>/dev/null; }

  # The cell of 1 m under "Тухла 1-ка", 0.25 m: [1,3] = 5.3 (50 px columns, 22 px rows, table at 8,8).
  cx=$((X + 8 + 50 + 25)); cy=$((Y + 8 + 3 * 22 + 11))
  xdotool mousemove --sync "$cx" "$cy" click 3
  menu_shown || fail "no menu on the right click"
  xdotool mousemove --sync $((cx + 40)) $((cy + 12)) click 1  # the first item, "Копирай"
  menu_gone || fail "the menu stayed open"
  got=$(clip); [ "$got" = "5.3" ] || fail "Копирай copied [$got], want [5.3]"
  echo "right click, Копирай: $got"

  xdotool key --delay 100 Menu
  menu_shown || fail "no menu on the Menu key"
  xdotool key --delay 100 Down Down Return
  menu_gone || fail "the menu stayed open"
  got=$(clip); [ "$got" = "5,3" ] || fail "Копирай с десетична запетая copied [$got], want [5,3]"
  echo "Menu key, Копирай с десетична запетая: $got"

  xdotool key --delay 100 shift+F10
  menu_shown || fail "no menu on Shift+F10"
  xdotool key --delay 100 Escape
  menu_gone || fail "Escape did not close the menu"
  echo "Shift+F10 opens the menu, Escape closes it"

  # A heading cell ("Тухла 1-ка") has the menu too.
  xdotool mousemove --sync $((X + 8 + 100)) $((Y + 8 + 11)) click 3
  menu_shown || fail "no menu on the right click on a heading"
  xdotool key --delay 100 Escape
  menu_gone || fail "Escape did not close the menu"
  echo "right click on a heading opens the menu"

  kill "$pid"; wait "$pid" 2>/dev/null
  exit 0
' table_menu "$program" "$(dirname "$0")/../support/main_window.sh"
