# The start that the tests/check_*.sh scripts share. Sourced at their top,
# after their own "set":
#
#   . "$(dirname "$0")/lib/check.sh"
#
# root          the project's top folder, wherever the test is started from
# status        0, until fail says that something failed (the script ends
#               with "exit $status")
# fail TEXT     prints "FAIL: TEXT" and sets status to 1
# check_scratch PREFIX
#               a new folder /tmp/PREFIX-XXXXXX in $scratch, removed when
#               the script ends (a script that must undo more sets its own
#               trap on EXIT instead)
# check_copy_tree FOLDER
#               the project as it stands, without its builds and its git
#               history, copied into FOLDER (which exists)
# check_window PID TITLE
#               waits until a window titled TITLE shows on $DISPLAY or
#               process PID has ended; the window's id in $window ("" when
#               the process ended first)
#
# One locale for all a test runs, whatever the machine's: the commands'
# and the build's English lines (a test of the French ones asks for them),
# and no GTK warning on standard error of a locale this machine lacks.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
unset LC_ALL LC_MESSAGES LANGUAGE
export LANG=C.UTF-8
status=0
fail() { echo "FAIL: $*"; status=1; }
check_scratch() {
    scratch=$(mktemp -d "/tmp/$1-XXXXXX")
    trap 'rm -rf "$scratch"' EXIT
}
check_copy_tree() {
    tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -C "$1" -xf -
}
check_window() {
    window=""
    while [ -z "$window" ] && kill -0 "$1" 2>/dev/null; do
        window=$(xdotool search --name "^$2\$" 2>/dev/null | head -n 1) || true
        [ -n "$window" ] || sleep 0.1
    done
}
