#!/usr/bin/env bash
# A learner's loop, timed: tools/run.sh hello_window beside the bare g++
# line that builds and starts the same program,
#
#   g++ -Icommon programs/hello_window/main.cpp common/fatal_error.cpp \
#       $(pkg-config --cflags --libs allegro-5 allegro_dialog-5) && ./a.out
#
# in three cases: a first build from a fresh clone of this tree (git clone
# of its last commit, no build folder), a rerun with nothing changed, a
# rerun after a one-line edit of programs/hello_window/main.cpp. Each time
# goes from the command's start to the program's start (bench/started.cpp,
# preloaded, notes the moment and ends the program before its main()): the
# program's own five seconds are left out, and no X display is needed.
# (Loading that library costs each program started some 0.3 ms: a first
# build starts some 110, a rerun some 45, the g++ line some 10; the
# figures carry it.) The two sides in turns, the cases in turns, and the
# median of each beside its target. Run by hand, on two cores as the
# README's figures were (taskset -c 2,3 bench/loop.sh): no test fails on
# these figures.
#
#   bench/loop.sh [--runs N]    (default: 9 runs of each)
set -euo pipefail
. "$(dirname "$0")/../tools/lib/command.sh"
command_start usage_bench_loop "$@"
runs=9
while [ $# -gt 0 ]; do
    case $1 in
    -h | --help) echo "$usage"; exit 0 ;;
    --runs)
        [ $# -ge 2 ] || usage_error runs_needs_number
        [[ $2 =~ ^[1-9][0-9]{0,3}$ ]] || usage_error runs_not_number "$2"
        runs=$2
        shift 2 ;;
    --) shift; [ $# -eq 0 ] || usage_error unexpected_argument "$1" ;;
    -*) usage_error unknown_option "$1" ;;
    *) usage_error unexpected_argument "$1" ;;
    esac
done
need_packages --for for_bench "${build_packages[@]}" git

dir="$root/build/loop"
clone="$dir/clone"
rm -rf "$dir"
mkdir -p "$dir"
at_exit "rm -rf '$clone'"
g++ -shared -fPIC -O2 -o "$dir/started.so" "$root/bench/started.cpp"
started="$dir/started"

# The seconds from now to the program's start, for a command run in the
# clone; the program's start is what the preloaded library wrote. (Bash's
# clock is written with the locale's decimal mark.)
time_to_start() {
    local begin stamp
    rm -f "$started"
    begin=${EPOCHREALTIME/,/.}
    (cd "$clone" && LD_PRELOAD="$dir/started.so" LESSONS_BENCH_STARTED="$started" "$@") >"$dir/said" 2>&1 || true
    if ! read -r stamp 2>/dev/null <"$started"; then
        cat "$dir/said" >&2
        say bench_loop_not_started "$*"
        exit 1
    fi
    awk -v a="$begin" -v b="$stamp" 'BEGIN { printf "%.3f\n", b - a }'
}
bare=(bash -c 'g++ -Icommon programs/hello_window/main.cpp common/fatal_error.cpp $(pkg-config --cflags --libs allegro-5 allegro_dialog-5) && ./a.out')
run=(tools/run.sh hello_window)

# One round: each case, each side, the side that goes first changing from
# round to round.
: >"$dir/times"
for round in $(seq "$runs"); do
    sides=(run bare)
    [ $((round % 2)) -eq 1 ] || sides=(bare run)
    rm -rf "$clone"
    git clone -q "$root" "$clone"
    for case in first rerun edit; do
        [ "$case" != edit ] || printf '// %s\n' "$round" >>"$clone/programs/hello_window/main.cpp"
        for side in "${sides[@]}"; do
            if [ "$side" = run ]; then
                echo "$case run $(time_to_start "${run[@]}")" >>"$dir/times"
            else
                echo "$case bare $(time_to_start "${bare[@]}")" >>"$dir/times"
            fi
        done
    done
done

median() { # <case> <side>
    awk -v c="$1" -v s="$2" '$1 == c && $2 == s { print $3 }' "$dir/times" | sort -n |
        awk '{ a[NR] = $1 } END { printf "%.2f", NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'
}
message bench_loop_title "$runs"
printf '  %-28s %12s %10s %7s %8s\n' "" tools/run.sh g++ "$(message bench_loop_ratio)" "$(message bench_loop_target)"
for row in rerun:1.0 edit:1.3 first:3.0; do
    case=${row%:*} target=${row#*:}
    a=$(median "$case" run) b=$(median "$case" bare)
    r=$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", a / b }')
    if awk -v r="$r" -v t="$target" 'BEGIN { exit !(r <= t) }'; then met=$(message bench_loop_met); else met=$(message bench_loop_not_met); fi
    printf '  %-28s %12s %10s %7s %8s  %s\n' "$(message "bench_loop_$case")" "$a" "$b" "$r" "<= $target" "$met"
done
