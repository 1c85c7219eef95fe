#!/usr/bin/env bash
# Regenerates every picture the README shows: builds, runs each program under
# a private virtual X server with the input that shows its technique, writes
# the pictures into docs/ (or the folder named), and rewrites the README's
# table and gallery from programs/programs.list.
#
#   tools/gallery.sh [folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/packages.sh"
need_packages $build_packages $test_packages

out=$(realpath -m "${1:-$root/docs}")
mkdir -p "$out"
dir="$root/build/gallery"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLESSONS_TESTS=ON >/dev/null
cmake --build "$dir" --target gallery -j "$(nproc)" >/dev/null

. "$root/tools/xvfb.sh"

"$dir/bin/gallery" "$out"
cmake -P "$root/tools/programs.cmake"
echo "Pictures in $out; README.md updated."
