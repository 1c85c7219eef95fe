#!/usr/bin/env bash
# shellcheck disable=SC2317 # the runners and their steps are called by name, from the lane table
# Runs every test of the project, lane after lane. A lane is one build and
# the tests run on it: the normal build (warnings as errors), the build with
# AddressSanitizer and UndefinedBehaviorSanitizer, the normal build's
# Wayland tests under a private GNOME compositor (mutter), the normal
# build's tests against each Allegro named in ALLEGRO_SOURCES, the Windows
# build (MinGW-w64, tests under Wine), the web build (Emscripten, pages
# tested in Chromium, Firefox ESR and WebKitGTK) and the web programs
# relinked with Emscripten's runtime checks (pages tested in Chromium).
# Each test program runs under a private virtual X server of its own, so the
# tests of one build run side by side. The Windows and web builds start with
# the run, in the background at the lowest priority ("Builds started ahead"
# below).
#
#   tools/test.sh               every lane
#   tools/test.sh --fast        the lanes marked fast: the normal build, then
#                               the Wayland tests
#
# The lanes are the table below, one row a lane: what each configures (a
# preset of CMakePresets.json, which holds every build and sanitizer
# setting, or a command of tools/), which tests it runs (a test preset
# there, which holds the label filter, or the pages of a web build), what
# it needs, what it says, and the function that runs it, which reads its
# row. Adding a lane is a row, its runner and its message (test_lane_<lane>
# in messages.sh). Each lane ends with its time and one line "N passed, N
# failed"; a step that fails before its tests can run (a configure, a
# build) counts as one failure. The status is 0 when every lane passed.
#
# Ctrl-C (or a TERM to this script alone) stops the lane that runs, and
# everything it started, at once; the status is then 130 (143 for TERM).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/lib/messages.sh"
. "$root/tools/lib/packages.sh"
. "$root/tools/lib/configure.sh"
. "$root/tools/lib/usage.sh"
. "$root/tools/lib/at_exit.sh"
. "$root/tools/lib/x_servers.sh"
. "$root/tests/windows/wine_server.sh"

usage=$(message test_usage)
fast=""
options_ended=""
for argument in "$@"; do
    case $options_ended$argument in
    --) options_ended=yes ;; # the end of the options, as every command takes it
    --fast) fast=fast ;;
    -h | --help) echo "$usage"; exit 0 ;;
    -*) usage_error unknown_option "$argument" ;;
    *) usage_error unexpected_argument "$argument" ;;
    esac
done

# The lanes, in the order they run, one a line; fields between "|". A word
# "$name" of a field is that variable's value, as one word: $newest, the
# newest archive of ALLEGRO_SOURCES; $archive, the archive of a lane run
# for each; $engines, the names of the lane's browser engines; "-" is no
# word.
#   lane        its name in what it prints; its message, test_lane_<lane>
#               in messages.sh ("-" as "_"), says what it does
#   fast        "fast": --fast runs it too
#   each        a variable that lists archives: the lane runs once for each,
#               named after it ($archive); "-": once
#   configures  the build it tests: a configure preset and what the lane
#               adds to it (an Allegro archive); a folder of build/ that a
#               lane before it made; or a command of tools/ that configures
#               and builds, and its arguments
#   tests       the test preset that picks its tests by their labels (and
#               the build it runs them in, when not the lane's own); or the
#               folder of the web pages it tests, and the files of cases it
#               runs (tests/web/<name>.test.mjs; every one when none is named)
#   needs       the package groups it needs (lane_packages: those of the
#               first lane to run are installed before it, those of the
#               others with them or, as root, in the background while it
#               runs; "engines": every browser engine of
#               tests/web/engines.list, or one by its name: the lane's
#               engines), and the variables that must name source archives,
#               in capitals
#   says        what its message is filled with
#   runner      the function below that runs it
lane_table='
test           | fast | -               | test                                                | test                                            | desktop npm debugger                                       | -                            | ctest_lane
sanitize       | -    | -               | sanitize                                            | sanitize                                        | desktop                                                    | -                            | ctest_lane
wayland        | fast | -               | build/test                                          | wayland                                         | desktop wayland                                            | -                            | wayland_lane
allegro        | -    | ALLEGRO_SOURCES | version $archive                                    | version                                         | desktop ALLEGRO_SOURCES                                    | $archive                     | ctest_lane
windows        | -    | -               | tools/build-windows.sh $newest                      | windows build/test                              | desktop mingw wine ALLEGRO_SOURCES                         | $newest                      | windows_lane
web            | -    | -               | tools/build-web.sh $newest $SDL_SOURCE              | build/web                                       | desktop emscripten engines npm ALLEGRO_SOURCES SDL_SOURCE  | $newest $SDL_SOURCE $engines | web_lane
web-assertions | -    | -               | tools/build-web.sh --assertions $newest $SDL_SOURCE | build/web-assertions lessons start               | desktop emscripten chromium npm ALLEGRO_SOURCES SDL_SOURCE | $engines                     | web_assertions_lane
'

# lane_packages <group>: need_packages's arguments for one group of a
# lane's needs, added to lane_needs: all are asked for at once, before the
# first lane, so that without root there is one line to type. As root (or
# with sudo), those of the lanes after the first go to lane_later: they are
# installed in the background while the first lane runs, and a lane that
# needs one of them (lane_later_groups) waits for them. The first lane's
# own tests use two groups of later lanes where they are installed, which
# are installed with its own: its interrupt test runs tools/test.sh --fast
# (the Wayland lane's packages, which it would install itself) and
# tools/build-windows.sh (MinGW-w64).
lane_needs=()
lane_later=()
lane_later_groups=" "
lane_later_on=""
first_lane_uses=" wayland mingw "
lane_packages() {
    case " ${lane_groups:-} " in *" $1 "*) return 0 ;; esac
    lane_groups="${lane_groups:-} $1"
    local group=()
    case $1 in
    desktop)
        group+=(--for for_tests "${build_packages[@]}" "${test_packages[@]}")
        # The gallery's test frames its pictures with a window manager.
        group+=(--no-recommends --for for_gallery_frames "${window_manager_packages[@]}") ;;
    wayland) group+=(--no-recommends --for for_wayland_tests "${wayland_packages[@]}" "${window_manager_packages[@]}") ;;
    mingw) group+=(--no-recommends --for for_windows "${windows_packages[@]}") ;;
    wine) group+=(--no-recommends --for for_windows_tests "${wine_packages[@]}") ;;
    emscripten) group+=(--no-recommends --for for_web "${web_packages[@]}") ;;
    # The normal build's interrupt test runs tools/run.sh --gdb, which
    # would install gdb itself in the middle of the tests.
    debugger) group+=(--no-recommends --for for_debugger gdb) ;;
    # The pages' tools and the web tests' driver come from npm (plain
    # JavaScript: npm's recommendations, a C++ toolchain and GnuPG for
    # modules that build code of their own, some 250 packages, are not
    # needed).
    npm) command -v npm >/dev/null || group+=(--no-recommends --for for_web_tests_driver nodejs npm) ;;
    *)
        local engine engines
        engines=$(engines_among "$1")
        [ -n "$engines" ] || { echo "test.sh: no package group '$1'" >&2; exit 2; }
        for engine in $engines; do
            engine_needs group "$engine"
        done ;;
    esac
    if [ -n "$lane_later_on" ] && [[ $first_lane_uses != *" $1 "* ]]; then
        lane_later+=("${group[@]}")
        lane_later_groups+="$1 "
    else
        lane_needs+=("${group[@]}")
    fi
}
# engines_among <need ...>: the browser engines among a lane's needs.
engines_among() {
    local need engine all
    all=" $(engine_names | tr '\n' ' ')"
    for need in "$@"; do
        case $need in
        engines) echo "$all" ;;
        [a-z]*)
            case $all in
            *" $need "*) echo "$need" ;;
            *) ;;
            esac ;;
        esac
    done | tr ' ' '\n' | awk 'NF && !seen[$0]++' | tr '\n' ' '
}

# Each test program starts an X server of its own, so they run side by side.
jobs=$(nproc)
[ "$jobs" -ge 2 ] || jobs=2
# The newest Allegro archive given is the last one: the Windows and web
# builds use it.
newest=${ALLEGRO_SOURCES:-}
newest=${newest##* }
# ALLEGRO_SOURCES is a list split at blanks: a path that holds one would
# become two lanes of nonsense. Each word must be an archive.
for archive in ${ALLEGRO_SOURCES:-}; do
    [ -f "$archive" ] || usage_error test_not_an_archive "$archive"
done

# --- The steps a runner is made of ------------------------------------------
# Each step shows what its command writes and adds what it counted to the
# lane's counts (one "passed failed" a line in $lane_counts).

# build_step [--quiet] <command ...>: a step without tests of its own; if
# it fails, that is the lane's one failure.
build_step() {
    local quiet="" code=0
    [ "$1" = --quiet ] && { quiet=1; shift; }
    if [ -n "$quiet" ]; then "$@" >/dev/null || code=$?; else "$@" || code=$?; fi
    if [ "$code" -ne 0 ]; then
        say test_step_failed "$(basename "$1")" "$code"
        echo "0 1" >>"$lane_counts"
    fi
    return "$code"
}
# ahead_step <command ...>: the lane's build, when it was started ahead
# (see "Builds started ahead" below): waits for it to end, then shows what it
# wrote and how long it took; if it failed, that is the lane's one failure.
# A build that was not started ahead is run now, as build_step does.
ahead_step() {
    [ -e "$ahead/$lane.command" ] || { build_step "$@"; return; }
    local built took
    # The builds before it end first: it waits for its own status file, or
    # for the background builds to have ended without writing it (stopped).
    while [ ! -e "$ahead/$lane.status" ] && kill -0 "$ahead_pid" 2>/dev/null; do
        sleep 0.2
    done
    cat "$ahead/$lane.log" 2>/dev/null || true
    read -r built took 2>/dev/null <"$ahead/$lane.status" || { built=1 took=0; }
    message test_built_ahead "$took"
    if [ "$built" -ne 0 ]; then
        say test_step_failed "$(basename "$1")" "$built"
        echo "0 1" >>"$lane_counts"
    fi
    return "$built"
}
# ctest_step <command ...>: a command that runs ctest; its tests are counted
# from ctest's summary line. No summary (ctest did not get to run its tests)
# counts as one failure.
ctest_step() {
    local log code=0 summary
    log=$(mktemp "$scratch/step-XXXXXX")
    "$@" 2>&1 | tee "$log" || code=${PIPESTATUS[0]}
    summary=$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\)$/\1 \2/p' "$log" | tail -n 1)
    if [ -n "$summary" ]; then
        echo "$((${summary#* } - ${summary% *})) ${summary% *}" >>"$lane_counts"
    else
        echo "0 1" >>"$lane_counts"
    fi
    [ "$code" -eq 0 ] || say test_step_failed "$(basename "$1")" "$code"
    return "$code"
}
# node_test_step <command ...>: a command that runs node:test's tests, whose
# reporter ends each run with its counts ("ℹ pass N", "ℹ fail N", "ℹ
# cancelled N"): a cancelled test counts as failed; a failing status with
# no failure counted counts as one.
node_test_step() {
    local log code=0 counts
    log=$(mktemp "$scratch/step-XXXXXX")
    "$@" 2>&1 | tee "$log" || code=${PIPESTATUS[0]}
    counts=$(awk '$1 == "ℹ" && $2 == "pass" { p += $3 } $1 == "ℹ" && ($2 == "fail" || $2 == "cancelled") { f += $3 }
                  END { print p + 0, f + 0 }' "$log")
    [ "$code" -eq 0 ] || [ "${counts#* }" -gt 0 ] || counts="${counts% *} 1"
    echo "$counts" >>"$lane_counts"
    [ "$code" -eq 0 ] || say test_step_failed "$(basename "$1")" "$code"
    return "$code"
}
# check_step <command ...>: a command that writes "ok ..." for each check
# that passed and "FAIL..." for each that failed; a failing status with no
# failure written counts as one.
check_step() {
    local log code=0 passed failed
    log=$(mktemp "$scratch/step-XXXXXX")
    "$@" 2>&1 | tee "$log" || code=${PIPESTATUS[0]}
    passed=$(grep -c '^ok ' "$log" || true)
    failed=$(grep -c '^FAIL' "$log" || true)
    [ "$code" -eq 0 ] || [ "$failed" -gt 0 ] || failed=1
    echo "$passed $failed" >>"$lane_counts"
    [ "$code" -eq 0 ] || say test_step_failed "$(basename "$1")" "$code"
    return "$code"
}

# --- The runners -------------------------------------------------------------
# Each runs in a subshell of its own, in the project's folder (ctest reads
# the presets there), and reads its row: $lane, its name; the arrays
# configures and tests, the words of its fields; $lane_engines, its browser
# engines.

# ctest_lane: a build of a configure preset (configures: the preset, and an
# Allegro archive or none), in the preset's folder, and the tests of a test
# preset on it. With an archive, the build is the preset's with Allegro built
# from that archive (each archive's lane configures the folder again: its
# Allegro is kept there, one per archive, and the programs are built again
# on it), and its tests run the test programs of the test lane's build
# (build/test, made before), which link no Allegro, on its own programs.
# ctest takes a test preset's folder from its configure preset, whatever
# --test-dir says, once that folder exists.
ctest_lane() {
    local preset=${configures[0]} archive=${configures[1]:-}
    local dir="$root/build/$preset" extra=() quiet=""
    if [ -n "$archive" ]; then
        extra=("-DLESSONS_ALLEGRO_SOURCE=$(realpath "$archive")" "-DLESSONS_TEST_PROGRAMS_FROM=$root/build/test")
        quiet=--quiet
    fi
    build_step configure_build "$dir" --preset "$preset" "${extra[@]}" || return 1
    build_step ${quiet:+"$quiet"} cmake --build "$dir" -j "$(nproc)" || return 1
    ctest_step ctest --preset "${tests[0]}" --test-dir "$dir" -j "$jobs"
}
# wayland_lane: the Wayland tests of a build a lane before made
# (configures: its folder), inside a private GNOME compositor, stopped when
# the lane ends.
wayland_lane() {
    . "$root/tools/lib/wayland.sh"
    ctest_step env "${wayland_env[@]}" LESSONS_TEST_DISPLAY=current \
        ctest --preset "${tests[0]}" --test-dir "$root/${configures[0]}"
}
# windows_lane: the Windows build (configures: its command), the checks of
# its executables and zip, and their tests under Wine (tests/windows/run.sh
# runs the test preset of tests in the build it names); then, nothing left
# of its Wine server (run.sh removes the server's folder when it stops it).
windows_lane() {
    ahead_step "$root/${configures[0]}" "${configures[@]:1}" || return 1
    local code=0 wine_folder
    check_step bash "$root/tests/check_windows.sh" "$root/build/windows" || code=1
    ctest_step "$root/tests/windows/run.sh" "${tests[0]}" "$root/${tests[1]}" || code=1
    wine_folder=$(wine_server_folder "$root/build/windows/wine-prefix")
    if [ -n "$wine_folder" ] && [ -e "$wine_folder" ]; then
        say test_wine_left "$wine_folder"
        echo "0 1" >>"$lane_counts"
        code=1
    fi
    return "$code"
}
# web_lane: the web build (configures: its command), the check of its
# Asyncify list, and its pages' tests (tests: their folder) in the lane's
# engines.
web_lane() {
    ahead_step "$root/${configures[0]}" "${configures[@]:1}" || return 1
    local code=0
    # Every entry of the Asyncify list matched a function in some link.
    check_step "$root/tests/check_asyncify.sh" "$root/build/web-build/programs-build.log" \
        "$root/common/web/asyncify_only.json" || code=1
    node_test_step env LESSONS_WEB_SITE="$root/${tests[0]}" LESSONS_WEB_ENGINES="$lane_engines" \
        "$root/tests/web/run.sh" || code=1
    return "$code"
}
# web_assertions_lane: the same programs linked with Emscripten's runtime
# checks, in a folder of their own on the web lane's SDL2 and Allegro (only
# the programs' own files are compiled again), their pages tested in the
# lane's engine (one is enough: what
# the checks catch is the programs' own, not an engine's), with the files of
# cases that run each program through what it does and its start and end
# (the pages' own layout, words and input are the web lane's: the checks
# change nothing of them).
web_assertions_lane() {
    ahead_step "$root/${configures[0]}" "${configures[@]:1}" || return 1
    node_test_step env LESSONS_WEB_SITE="$root/${tests[0]}" LESSONS_WEB_ENGINES="$lane_engines" \
        LESSONS_WEB_FILES="${tests[*]:1}" "$root/tests/web/run.sh"
}

# packages_missing_lane: a lane whose packages, installed in the background
# while the lanes before it ran, could not be: its one failure, and the end
# of apt-get's output the first time.
packages_missing_lane() {
    packages_later_failed ${packages_said:+"$packages_said"}
    echo "0 1" >>"$lane_counts"
    return 1
}

# --- Running a lane ----------------------------------------------------------
scratch=$(mktemp -d /tmp/lesson-test-run-XXXXXX)
at_exit "rm -rf '$scratch'"
# The X servers this run starts write their process ids here.
x_servers_record

status=0
lane_pid=""
summary=()

# group_alive <pid>: some process of that group still runs.
group_alive() {
    ps -e -o pgid=,stat= | awk -v group="$1" '$1 == group && $2 !~ /^Z/ { found = 1 } END { exit !found }'
}
# start_group <function> <argument ...>: runs a function of this script in
# the background, in the project's folder, in a process group of its own
# (job control for this one start only), so that an interrupt reaches all
# of it; sets group_pid. Its standard input is not the table's. What it
# starts, it stops when it ends (at_exit), not what this script started.
start_group() {
    set -m
    (
        at_exit_commands=""
        trap - EXIT
        trap 'exit 130' INT
        trap 'exit 143' TERM
        trap 'exit 129' HUP
        cd "$root"
        "$@"
    ) </dev/null &
    group_pid=$!
    set +m
}
# stop_group <signal> <pid>: sends the signal to a process group that
# start_group started (a lane's: its runner, ctest, the test programs and
# what they started; the builds ahead), waits until the group has gone, and
# after 30 s ends what is left with SIGKILL.
stop_group() {
    [ -n "$2" ] || return 0
    kill "-$1" -- "-$2" 2>/dev/null || true
    local tries=0
    while group_alive "$2"; do
        tries=$((tries + 1))
        if [ "$tries" -eq 300 ]; then
            kill -KILL -- "-$2" 2>/dev/null || true
        fi
        sleep 0.1
    done
    wait "$2" 2>/dev/null || true
}
# stop_lane <signal>: stop_group for the running lane.
stop_lane() {
    stop_group "$1" "$lane_pid"
    lane_pid=""
}
# An interrupt stops the lane at once, then the script, whose exit stops
# what it started itself.
interrupted() {
    trap '' INT TERM HUP
    stop_lane "$1"
    stop_group "$1" "${ahead_pid:-}"
    packages_left
    say test_interrupted
    exit "$2"
}
trap 'interrupted INT 130' INT
trap 'interrupted TERM 143' TERM
trap 'interrupted HUP 129' HUP

# run_lane <lane> <what it does> <runner> <argument ...>: runs the runner in
# a process group of its own, so that an interrupt reaches all of it, and
# ends the lane with its time and its counts.
run_lane() {
    local lane=$1 what=$2 start=$SECONDS code=0 passed=0 failed=0 p f
    shift 2
    message test_lane_start "$lane" "$what"
    lane_counts=$(mktemp "$scratch/counts-XXXXXX")
    start_group "$@"
    lane_pid=$group_pid
    wait "$lane_pid" || code=$?
    lane_pid=""
    while read -r p f; do
        passed=$((passed + p))
        failed=$((failed + f))
    done <"$lane_counts"
    # A runner stopped by a signal from outside (ctest interrupted on its
    # own): the run stops as for Ctrl-C.
    if [ "$code" -eq 130 ]; then
        interrupted INT 130
    fi
    [ "$code" -eq 0 ] || [ "$failed" -gt 0 ] || failed=1
    [ "$failed" -eq 0 ] || status=1
    message test_lane_time "$lane" $((SECONDS - start))
    message test_lane_counts "$passed" "$failed"
    summary+=("$(message test_summary_row "$lane" $((SECONDS - start)) "$(message test_lane_counts "$passed" "$failed")")")
}

# lane_skipped <needs>: the variable a lane needs that is not set, if any.
lane_skipped() {
    local need missing=""
    for need in $1; do
        case $need in
        [A-Z]*) [ -n "${!need:-}" ] || missing="$need" ;;
        esac
    done
    echo "$missing"
}
# lane_words <array> <field>: the words of a field of the table into the
# array, each "$name" as that variable's value (one word, blanks and all),
# "-" as none.
lane_words() {
    local -n words=$1
    local word all
    read -ra all <<<"$2"
    words=()
    for word in "${all[@]}"; do
        case $word in
        -) ;;
        \$*) word=${word#\$}; words+=("${!word:-}") ;;
        *) words+=("$word") ;;
        esac
    done
}

# for_each_lane <function>: calls the function once for each lane this run
# runs (given --fast), in the table's order, its row read: $lane, the lane's
# name in the table; $name, the run's (an archive's, for a lane run for
# each); $needs; $runner; $lane_engines and $engines; the arrays configures,
# tests and said, its fields' words; and $skipped, the variable it needs
# that is not set (the lane is then skipped, and called for once).
for_each_lane() {
    local lane_fast each configures_field tests_field says runs archive
    while IFS='|' read -r lane lane_fast each configures_field tests_field needs says runner; do
        read -r lane <<<"$lane"
        [ -n "$lane" ] || continue
        read -r lane_fast <<<"$lane_fast"
        [ -z "$fast" ] || [ "$lane_fast" = fast ] || continue
        read -r each <<<"$each"
        read -r runner <<<"$runner"
        skipped=$(lane_skipped "$needs")
        # shellcheck disable=SC2086 # one need a word
        lane_engines=$(engines_among $needs)
        engines=""
        # shellcheck disable=SC2086 # one engine a word
        [ -z "$lane_engines" ] || engines=$(engine_list and $lane_engines)
        # The lane, or one for each archive, named after it.
        runs=("$lane")
        [ -n "$skipped" ] || [ "$each" = - ] || read -ra runs <<<"${!each}"
        for archive in "${runs[@]}"; do
            name=$lane
            if [ -z "$skipped" ] && [ "$each" != - ]; then
                name=$(basename "$archive")
                name=${name%.tar.gz}
            fi
            lane_words configures "$configures_field"
            lane_words tests "$tests_field"
            lane_words said "$says"
            "$1"
        done
    done <<<"$lane_table"
}

# Every package of every lane this run will run, asked for at once.
ask_packages() {
    [ -z "$skipped" ] || return 0
    local need
    for need in $needs; do
        case $need in [a-z]*) lane_packages "$need" ;; esac
    done
    lane_later_on=yes
}
for_each_lane ask_packages
[ ${#lane_later[@]} -eq 0 ] || lane_needs+=(--later "${lane_later[@]}")
[ ${#lane_needs[@]} -eq 0 ] || need_packages "${lane_needs[@]}"

# --- Builds started ahead ----------------------------------------------------
# A lane whose build is a command of tools/ (the Windows build, the web
# build) does not wait for its turn to build: those builds start with the
# run, in the background, one after the other in the lanes' order, at the
# lowest priority (nice 19). They take what the lanes before them leave of
# the cores (a test that waits for a window, for Wine, for a compositor) and
# slow those lanes down a little, far less than they save (measured on two
# cores: the normal build's lane 243 s against 210, the whole run 19.8
# minutes against 22.0). When its turn comes, the lane waits for its
# build (ahead_step), shows what it wrote, then runs its tests. In $ahead:
# for each, <name>.command (its words, each ended by a NUL), <name>.log
# (what it wrote) and <name>.status ("<status> <seconds>", once it ended).
# Only while no lane has driven browsers: the web lane's tests (three
# browsers side by side) leave no core idle, and a build behind them would
# only slow them down; the lanes after it build in their turn.
ahead="$scratch/ahead"
ahead_lanes=()
ahead_pid=""
ahead_open=yes
build_ahead() {
    [ -z "$skipped" ] || return 0
    case ${configures[0]:-} in
    tools/*)
        if [ -n "$ahead_open" ]; then
            mkdir -p "$ahead"
            printf '%s\0' "$root/${configures[0]}" "${configures[@]:1}" >"$ahead/$name.command"
            ahead_lanes+=("$name")
        fi ;;
    *) ;;
    esac
    [ -z "$lane_engines" ] || ahead_open=""
}
# run_ahead: those builds, one after the other.
run_ahead() {
    local build words started built
    # Their packages first, when they are still being installed in the
    # background; if they could not be, none is built (its lane says so).
    if ! packages_wait_elsewhere; then
        for build in "${ahead_lanes[@]}"; do
            say install_failed "$packages_later" "$packages_log" >"$ahead/$build.log" 2>&1
            echo "1 0" >"$ahead/$build.status"
        done
        return 0
    fi
    for build in "${ahead_lanes[@]}"; do
        mapfile -d '' -t words <"$ahead/$build.command"
        started=$SECONDS built=0
        nice -n 19 "${words[@]}" >"$ahead/$build.log" 2>&1 || built=$?
        echo "$built $((SECONDS - started))" >"$ahead/$build.status.new"
        mv "$ahead/$build.status.new" "$ahead/$build.status"
    done
}
for_each_lane build_ahead
if [ ${#ahead_lanes[@]} -gt 0 ]; then
    # A process group of its own, as a lane's, so that an interrupt stops
    # the build that runs and those after it.
    start_group run_ahead
    ahead_pid=$group_pid
    # However the run ends, nothing of them is left.
    at_exit 'stop_group TERM "$ahead_pid"'
fi

run_row() {
    if [ -n "$skipped" ]; then
        message test_lane_skipped "$lane" "$skipped"
        message test_lane_counts 0 0
        summary+=("$(message test_summary_row "$lane" 0 "$(message test_lane_counts 0 0)")")
        return 0
    fi
    # Packages still being installed in the background: the lane waits for
    # them, and fails without running if their installation failed.
    local need
    for need in $needs; do
        case $lane_later_groups in
        *" $need "*)
            packages_wait || runner=packages_missing_lane
            break ;;
        esac
    done
    run_lane "$name" "$(message "test_lane_${lane//-/_}" "${said[@]}")" "$runner"
    [ "$runner" != packages_missing_lane ] || packages_said=--again
}
for_each_lane run_row

message test_summary
printf '%s\n' "${summary[@]}"

# Nothing left behind: no X server this run started still runs, and none
# left its lock file. Other jobs' servers are not this run's business.
while read -r state lock; do
    case $state in
    running) say test_x_running "$lock" ;;
    stale) say test_x_stale "$lock" ;;
    *) continue ;;
    esac
    status=1
done < <(x_servers_left)
exit $status
