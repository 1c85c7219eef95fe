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
[ $# -le 1 ] || usage_error one_program "$*"
case ${1:-} in -*) usage_error unknown_option "$1" ;; esac
program=${1:-sprite_bounce}
if ! program_known "$program"; then
    say no_program "$program"
    program_names | sed 's/^/  /' >&2
    exit 2
fi
data=$(program_field "$program" data)
[ -z "$without_data" ] || [ -n "$data" ] || usage_error program_reads_no_data "$program"

need_packages --for for_build $build_packages
build="$root/build/run"
configure_build "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target "$program" -j "$(nproc)"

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
