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

xvfb_pid=""
stop_xvfb() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap stop_xvfb EXIT
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp -noreset 2>/dev/null & echo "pid $!"; wait)
read -r _ xvfb_pid <&3
read -r number <&3
export DISPLAY=":$number" NO_AT_BRIDGE=1

"$dir/bin/gallery" "$out"
cmake -P "$root/tools/programs.cmake"
echo "Pictures in $out; README.md updated."
