#!/usr/bin/env bash
# Builds (if needed) and runs one program from the folder that holds its data.
#
#   tools/run.sh [program]      (sprite_bounce when none is named)
#   tools/run.sh --without-sheet [program]
#       runs it from an empty folder instead, where it finds none of its data
#       files (sprite_bounce's sheet): the way to see its error box
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/lib/packages.sh"
. "$root/tools/lib/configure.sh"
. "$root/tools/lib/programs.sh"
. "$root/tools/lib/usage.sh"

usage=$(message usage_run)
if [ $# -gt 0 ] && help_asked "$1"; then
    echo "$usage"
    exit 0
fi
without_data=""
if [ "${1:-}" = --without-sheet ]; then
    without_data=yes
    shift
fi
# "--" ends the options: what follows is a program's name, whatever it is.
if [ "${1:-}" = -- ]; then
    shift
else
    case ${1:-} in -*) usage_error unknown_option "$1" ;; esac
fi
[ $# -le 1 ] || usage_error one_program "$*"
[ $# -eq 0 ] || [ -n "$1" ] || usage_error edges_empty_name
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
need_packages --for for_build $build_packages "${program_packages[@]}"
build="$root/build/run"
# A build folder that cannot be written (a read-only copy, a read-only
# disk) cannot be configured or built; its program still runs if nothing
# in the tree has changed since it was built.
if [ -d "$build" ] && [ ! -w "$build" ] && [ -x "$build/bin/$program" ] &&
    [ -z "$(find "$root" \( -path "$root/build" -o -path "$root/.git" \) -prune -o -newer "$build/bin/$program" -type f -print -quit)" ]; then
    :
else
    configure_build "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    build_in "$build" --target "$program" -j "$(nproc)"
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

cd "$build/bin"
if [ -n "$without_data" ]; then
    # The program reads its data from the folder it starts in: an empty one
    # of its own leaves the learner's files where they are, untouched.
    . "$root/tools/lib/at_exit.sh"
    empty=$(mktemp -d /tmp/lesson-run-XXXXXX)
    at_exit "rm -rf '$empty'"
    cd "$empty"
    say running_without_data "$program" "$data"
fi
status=0
"$build/bin/$program" || status=$?
if [ $status -ne 0 ] && reason=$(no_desktop); then
    say no_desktop "$reason"
fi
exit $status
