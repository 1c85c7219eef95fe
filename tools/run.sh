#!/usr/bin/env bash
# Builds (if needed) and runs one program from the folder that holds its data.
#
#   tools/run.sh [program]      (sprite_bounce when none is named)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/lib/packages.sh"
. "$root/tools/lib/configure.sh"
. "$root/tools/lib/programs.sh"
. "$root/tools/lib/usage.sh"

usage="usage: tools/run.sh [program]   (sprite_bounce when none is named)"
if [ $# -gt 0 ] && help_asked "$1"; then
    echo "$usage"
    exit 0
fi
[ $# -le 1 ] || usage_error "one program at a time: '$*'"
case ${1:-} in -*) usage_error "unknown option '$1'" ;; esac
program=${1:-sprite_bounce}
if ! program_known "$program"; then
    echo "No program named '$program'. The programs are:" >&2
    program_names | sed 's/^/  /' >&2
    exit 2
fi

need_packages --for "the build" $build_packages
build="$root/build/run"
configure_build "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target "$program" -j "$(nproc)"

# Why no window could open, when that is plain from here: no X display
# named, or none running on the local display named. (A remote one, as
# through ssh, cannot be checked this way.)
no_desktop() {
    if [ -z "${DISPLAY:-}" ]; then
        echo "DISPLAY is not set"
        return 0
    fi
    local number=${DISPLAY#unix}
    case $number in
    :[0-9]*)
        number=${number#:}
        number=${number%%.*}
        if [ ! -S "/tmp/.X11-unix/X$number" ]; then
            echo "no X server runs on display $DISPLAY"
            return 0
        fi ;;
    esac
    return 1
}

cd "$build/bin"
status=0
"./$program" || status=$?
if [ $status -ne 0 ] && reason=$(no_desktop); then
    echo "No desktop could be reached ($reason): start the program from a terminal of your desktop; see \"When something fails\" in README.md." >&2
fi
exit $status
