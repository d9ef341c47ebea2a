#!/bin/sh
# Every C++ source of the project follows .clang-format: clang-format would
# change nothing. Lists the files it would change.
# usage: check.sh <source dir> <clang-format>
#
# The sources are found in the tree itself, so that the check runs the same in
# a git checkout and in an unpacked source archive (no .git): every *.cpp and
# *.h except under the build folders (/build*/), /tmp/, node_modules/ and
# hidden folders (.git, editor caches), the folders .gitignore keeps out.
set -eu
cd "$1"
clang_format="$2"
files=$(find . \( -path './build*' -o -path ./tmp -o -name node_modules -o -name '.?*' \) -prune \
  -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | LC_ALL=C sort)
if [ -z "$files" ]; then
  echo "no C++ sources under $1" >&2
  exit 1
fi
"$clang_format" --dry-run --Werror $files
echo "$(echo "$files" | wc -l) files follow .clang-format"
