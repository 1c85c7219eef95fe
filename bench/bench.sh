#!/usr/bin/env bash
# Builds the programs and the benchmark (optimised, no sanitizers), starts a
# private virtual X server, and prints the table of figures: each program
# beside a bare program that makes the same library calls, in the same run.
#
#   bench/bench.sh [--quick] [--soak] [--only <part>]
#       --soak adds a 10-minute run; --only runs one part of the table
#       (first_frame, sprite_bounce, pointer, pass_rates, keys)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/packages.sh"
. "$root/tools/configure.sh"
need_packages $build_packages $test_packages

dir="$root/build/bench"
configure_build "$dir" -DCMAKE_BUILD_TYPE=Release -DLESSONS_TESTS=ON -DLESSONS_BENCH=ON
cmake --build "$dir" --target bench -j "$(nproc)" >/dev/null

. "$root/tools/xvfb.sh"

"$dir/bin/bench" "$@"
