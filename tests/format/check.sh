#!/bin/sh
# Every C++ source of the project follows .clang-format: clang-format would
# change nothing. Lists the files it would change.
# usage: check.sh <source dir> <clang-format>
set -eu
cd "$1"
clang_format="$2"
files=$(git ls-files '*.cpp' '*.h')
"$clang_format" --dry-run --Werror $files
echo "$(echo "$files" | wc -l) files follow .clang-format"
