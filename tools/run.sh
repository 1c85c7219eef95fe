#!/usr/bin/env bash
# Builds (if needed) and runs one program from the folder that holds its data.
#
#   tools/run.sh [program]      (sprite_bounce when none is named)
#   tools/run.sh --without-sheet [program]
#       runs it from an empty folder instead, where it finds none of its data
#       files (sprite_bounce's sheet): the way to see its error box
#   tools/run.sh --gdb [program]
#       runs it under the debugger gdb, which shows where it was when it
#       crashed (see "When a program crashes" in README.md)
#
# A TERM, HUP or INT to this command (an editor's Stop button, a closed
# terminal, Ctrl-C) ends the program or the build it started too.
set -euo pipefail
. "$(dirname "$0")/lib/command.sh"
command_start usage_run "$@"
without_data="" debugger=""
while [ $# -gt 0 ]; do
    case $1 in
    --without-sheet) without_data=yes ;;
    --gdb) debugger=yes ;;
    *) break ;;
    esac
    shift
done
# "--" ends the options: what follows is a program's name, whatever it is.
if end_of_options "${1:-}"; then shift; fi
[ $# -le 1 ] || usage_error one_program "$*"
[ $# -eq 0 ] || [ -n "$1" ] || usage_error edges_empty_name
# Everything this run needs, asked for at once (without CMake yet, the
# list's reader asks for it with the rest).
command_packages=(--for for_build "${build_packages[@]}")
[ -z "$debugger" ] || command_packages+=(--no-recommends --for for_debugger gdb)
. "$root/tools/lib/programs.sh"
program=${1:-sprite_bounce}
if ! program_known "$program"; then
    # A folder of the learner's, made before its line.
    if [[ $program != template && $program != */* && $program != .* ]] && [ -d "$root/programs/$program" ]; then
        say no_program_line "$program"
        exit 2
    fi
    say no_program "$program"
    program_names | sed 's/^/  /' >&2
    exit 2
fi
data=$(program_field "$program" data)
[ -z "$without_data" ] || [ -n "$data" ] || usage_error program_reads_no_data "$program"

# (With the packages of the addons the list names: the build needs them all.)
[ ${#program_packages[@]} -eq 0 ] || command_packages+=(--for for_build "${program_packages[@]}")
need_packages "${command_packages[@]}"
build="$root/build/run"
# Each checked step of the program needs its line in programs/startup.list
# (the tests make each step fail in turn and look for its box): a step with
# none is named after the build, with the line to add. Asked again only
# when the program's sources or the list changed since they last agreed;
# then asked at once, beside the build (it reads the sources, not the
# build), so that it costs a first build or an edit no time of its own.
startup_sum=$(cat "$root/programs/$program"/*.cpp "$root/programs/$program"/*.h "$root/programs/startup.list" 2>/dev/null | cksum || true)
startup_stamp="$build/CMakeFiles/lessons-startup-$program.sum"
startup_check=""
if [ "$(cat "$startup_stamp" 2>/dev/null)" != "$startup_sum" ]; then
    startup_said=$(mktemp "${TMPDIR:-/tmp}/lesson-startup-XXXXXX")
    cmake -DSTARTUP_OF="$program" -P "$root/tools/programs.cmake" 2>"$startup_said" >/dev/null &
    startup_check=$!
    # (A build that fails, or a Stop, ends the check too.)
    at_exit "{ [ -z \"\$startup_check\" ] || kill \"\$startup_check\" 2>/dev/null; rm -f '$startup_said'; }"
fi
# A build folder that cannot be written (a read-only copy, a read-only
# disk) cannot be configured or built; its program still runs if nothing
# in the tree has changed since it was built.
if [ -d "$build" ] && [ ! -w "$build" ] && [ -x "$build/bin/$program" ] &&
    [ -z "$(find "$root" \( -path "$root/build" -o -path "$root/.git" \) -prune -o -newer "$build/bin/$program" -type f -print -quit)" ]; then
    :
else
    # GNU gold links a lesson in a fifth of the time of the default linker
    # (ld.bfd), which takes most of a rebuild after an edit; both come with
    # binutils, gold while it ships it.
    linker=()
    if command -v ld.gold >/dev/null 2>&1; then
        linker=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=gold)
    fi
    configure_build "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${linker[@]}"
    build_in "$build" --target "$program" -j "$(nproc)"
fi

# (The check of the program's start-up steps, started before the build,
# says what it found now, after the build's lines.)
if [ -n "$startup_check" ]; then
    wait "$startup_check" 2>/dev/null || true
    startup_check=""
    said=$(cat "$startup_said" 2>/dev/null) || true
    if [ -n "$said" ]; then
        printf '%s\n' "$said" >&2
    else
        printf '%s\n' "$startup_sum" >"$startup_stamp" 2>/dev/null || true
    fi
fi

# Why no window could open, when that is plain from here: no X display
# named, or none running on the local display named. (A remote one, as
# through ssh, cannot be checked this way.)
no_desktop() {
    if [ -z "${DISPLAY:-}" ]; then
        message display_unset
        return 0
    fi
    local number=${DISPLAY#unix}
    case $number in
    :[0-9]*)
        number=${number#:}
        number=${number%%.*}
        if [ ! -S "/tmp/.X11-unix/X$number" ]; then
            message no_x_server "$DISPLAY"
            return 0
        fi ;;
    esac
    return 1
}

# Whether a window can open at all, before the program starts: a desktop
# that goes away during the run is the program's to report, not this.
desktop_missing=$(no_desktop) || desktop_missing=""

cd "$build/bin"
if [ -n "$without_data" ]; then
    # The program reads its data from the folder it starts in: an empty one
    # of its own leaves the learner's files where they are, untouched.
    empty=$(mktemp -d /tmp/lesson-run-XXXXXX)
    at_exit "rm -rf '$empty'"
    cd "$empty"
    say running_without_data "$program" "$data"
fi
status=0
if [ -n "$debugger" ]; then
    run_child gdb -q -batch -x "$root/tools/lib/backtrace.gdb" --args "$build/bin/$program" || status=$?
else
    run_child "$build/bin/$program" || status=$?
fi
if [ $status -gt 128 ] && signal=$(kill -l $((status - 128)) 2>/dev/null); then
    # Ended by a signal: a crash, most often. Ctrl-C and a closed pipe
    # (run.sh | head) are the person's doing, and say nothing.
    case $signal in
    INT | PIPE) ;;
    SEGV | ABRT | FPE | BUS | ILL | TRAP | KILL | TERM) say program_signal "$program" "$signal" "$(message "signal_$signal")" ;;
    *) say program_signal "$program" "$signal" "$(message signal_other)" ;;
    esac
elif [ $status -ne 0 ] && [ -n "$desktop_missing" ]; then
    say no_desktop "$desktop_missing"
fi
exit $status
