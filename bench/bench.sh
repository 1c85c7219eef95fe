#!/usr/bin/env bash
# Builds the programs and the benchmark (optimised, no sanitizers), starts a
# private virtual X server, and prints the table of figures: each program
# beside a bare program that makes the same library calls, in the same run.
#
#   bench/bench.sh [--quick] [--soak]     (--soak adds a 10-minute run)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/packages.sh"
need_packages $build_packages $test_packages

dir="$root/build/bench"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DLESSONS_TESTS=ON >/dev/null
cmake --build "$dir" --target bench -j "$(nproc)" >/dev/null

xvfb_pid=""
stop_xvfb() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap stop_xvfb EXIT
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp -noreset 2>/dev/null & echo "pid $!"; wait)
read -r _ xvfb_pid <&3
read -r number <&3
export DISPLAY=":$number" NO_AT_BRIDGE=1

"$dir/bin/bench" "$@"
