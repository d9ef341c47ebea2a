#!/bin/sh
# Each file given loads Qt Core at most: no Qt Gui, Widgets or anything above.
# usage: links_no_widgets.sh <executable>...
set -eu
bad=0
for f in "$@"; do
  qt=$(ldd "$f" | awk '/libQt6/ { print $1 }' | sort -u | tr '\n' ' ')
  case "$qt" in
    "" | "libQt6Core.so.6 ") echo "$(basename "$f"): ${qt:-no Qt}" ;;
    *) echo "$(basename "$f") loads $qt" >&2; bad=1 ;;
  esac
done
exit $bad
