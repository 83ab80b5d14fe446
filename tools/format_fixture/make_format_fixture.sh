#!/bin/sh
# Regenerates tests/data/format_fixture.txt: reference renderings of the
# Iw, Fw.d and Ew.d fields written by gfortran's run-time library.
# The tests only read the committed file; they never run gfortran.
#
# Usage: tools/format_fixture/make_format_fixture.sh [gfortran]
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
fc=${1:-gfortran}
out="$root/tests/data/format_fixture.txt"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

"$fc" --version | head -n 1
"$fc" -std=f2008 -Wall -Werror -O0 -o "$work/format_fixture" "$here/format_fixture.f90"
mkdir -p "$(dirname "$out")"
"$work/format_fixture" "$work/format_fixture.txt"
mv "$work/format_fixture.txt" "$out"
echo "written: $out"
