#!/usr/bin/env bash
# Builds the programs and the benchmark (optimised, no sanitizers), starts a
# private virtual X server, and prints the table of figures: each program
# beside a bare program that makes the same library calls and loads the same
# libraries, in the same run, in turns until the figures hold still (some
# ten minutes on a busy machine).
#
#   bench/bench.sh [--quick] [--soak] [--only <part>]
#       --quick runs a few turns of each part (to see that it works, in
#       some seconds a part: no figures to go by); --soak adds a 10-minute
#       run; --only runs one part of the table (libraries, first_frame,
#       sprite_bounce, pointer, pass_rates, keys)
set -euo pipefail
. "$(dirname "$0")/../tools/lib/command.sh"
command_start usage_bench "$@"
arguments=("$@")
while [ $# -gt 0 ]; do
    case $1 in
    --quick | --soak) shift ;;
    --only)
        case ${2:-} in
        libraries | first_frame | sprite_bounce | pointer | pass_rates | keys) shift 2 ;;
        "") usage_error only_needs_part ;;
        *) usage_error no_part "$2" ;;
        esac ;;
    -h | --help) echo "$usage"; exit 0 ;;
    --) shift; [ $# -eq 0 ] || usage_error unexpected_argument "$1" ;;
    -*) usage_error unknown_option "$1" ;;
    *) usage_error unexpected_argument "$1" ;;
    esac
done
# (A "--" ends the options, and is not passed on.)
n=${#arguments[@]}
[ "$n" -eq 0 ] || [ "${arguments[n - 1]}" != -- ] || unset "arguments[n - 1]"
set -- "${arguments[@]}"
# shellcheck disable=SC2086 # a package a word
need_packages --for for_bench "${build_packages[@]}" "${test_packages[@]}"

dir="$root/build/bench"
configure_build "$dir" -DCMAKE_BUILD_TYPE=Release -DLESSONS_TESTS=ON -DLESSONS_BENCH=ON
build_in "$dir" --target bench -j "$(nproc)" >/dev/null

# (A screen wide enough for two windows of 800 x 600 side by side: a lesson
# and its baseline, for the pointer's latency.)
XVFB_SCREEN=1664x768x24
. "$root/tools/lib/xvfb.sh"
# (The benchmark keeps the X server on a core of its own while it measures
# the pointer's latency.)
export BENCH_X_SERVER_PID=$xvfb_pid

# (As a child it waits for: a TERM to this script alone ends it too.)
run_child "$dir/bin/bench" "$@"
