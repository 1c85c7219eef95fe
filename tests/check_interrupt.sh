#!/usr/bin/env bash
# A test run that is cut short leaves nothing behind: no program, no X
# server, no lock file or socket of a dead X server, no scratch folder of
# the harness (/tmp/lesson-test-*). A test program of the suite
# (skeleton_test) is started under ctest, and once a program it started
# runs, the run is ended three ways: Ctrl-C (SIGINT to the whole process
# group), a timeout (SIGTERM to the group), and ctest's own timeout (SIGKILL
# to the test program alone). tools/gallery.sh, taking its pictures, is
# ended with Ctrl-C too: it ends with 130, as a command interrupted does.
#
#   check_interrupt.sh <build folder>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
bin="$build/bin"
status=0
failed=""
fail() { echo "FAIL: $*"; status=1; failed=1; }

# The processes whose executable is one of the build's programs, one
# "pid name" a line.
# (find matches the link's target against a pattern: the folder's own
# pattern characters are escaped.)
bin_pattern=$(printf '%s' "$bin" | sed 's/[][*?\\]/\\&/g')/*
ours() {
    find /proc -mindepth 2 -maxdepth 2 -name exe -lname "$bin_pattern" -printf '%h %l\n' 2>/dev/null |
        sed 's#^/proc/\([0-9]*\) .*/#\1 #'
}

# The X servers started since `marker`, by their lock files: "running PID"
# for one of the command's session still running, "stale LOCK" for the lock
# of one that has ended. (Other X servers may run on the machine.)
servers() {
    local lock owner
    for lock in /tmp/.X*-lock; do
        [ -f "$lock" ] && [ "$lock" -nt "$marker" ] || continue
        owner=$(tr -dc '0-9' 2>/dev/null <"$lock" || true)
        if [ -n "$owner" ] && kill -0 "$owner" 2>/dev/null; then
            if [ "$(ps -o sid= -p "$owner" | tr -d ' ')" = "$group" ]; then
                echo "running $owner"
            fi
        else
            echo "stale $lock"
        fi
    done
}

# The harness's scratch folders made since `marker` for this build's
# programs (each run's folder holds a link to the build's call hook).
folders() {
    local dir
    for dir in /tmp/lesson-test-*/; do
        dir=${dir%/}
        [ -d "$dir" ] && [ "$dir" -nt "$marker" ] || continue
        case $(readlink "$dir/hook.so" 2>/dev/null) in "$build"/*) echo "folder $dir" ;; esac
    done
}

out=$(mktemp -d /tmp/lesson-interrupt-pictures-XXXXXX)
trap 'rm -rf "$out"' EXIT
# case | signal | sent to (group: the whole group; test: the test program
# alone) | the status the command must end with ("any" for ctest's)
while IFS='|' read -r case how whom wanted; do
    marker=$(mktemp /tmp/lesson-interrupt-XXXXXX)
    failed=""
    # Its own process group, as a terminal gives a command.
    case $case in
    ctest*) (cd "$build" && exec setsid ctest -R '^skeleton_test$' >/dev/null 2>&1) & ;;
    gallery*) (exec setsid "$root/tools/gallery.sh" --binary "$bin/gallery" --out "$out" sprite_bounce >/dev/null 2>&1) & ;;
    esac
    group=$!
    # Wait until the test program has started a program of the build.
    started=""
    for _ in $(seq 600); do
        started=$(ours | grep -v -e ' skeleton_test$' -e ' gallery$' | head -n 1 || true)
        [ -n "$started" ] && break
        sleep 0.05
    done
    if [ -z "$started" ]; then
        fail "$case: no program started within 30 s"
    elif [ "$whom" = test ]; then
        pkill "-$how" -x skeleton_test -g "$group" || true
    else
        kill "-$how" -- "-$group" 2>/dev/null || true
    fi
    # Whatever is left gets 20 s to end by itself.
    left=""
    for _ in $(seq 400); do
        left=$(ours; servers | grep '^running'; pgrep -g "$group" | sed 's/^/in its group /'; folders || true)
        [ -z "$left" ] && break
        sleep 0.05
    done
    kill -KILL -- "-$group" 2>/dev/null || true
    code=0
    wait "$group" 2>/dev/null || code=$?
    [ -z "$left" ] || fail "$case: still there 20 s after: $(echo $left)"
    locks=$(servers | grep '^stale' || true)
    [ -z "$locks" ] || fail "$case: lock files of ended X servers left: $(echo $locks)"
    if [ "$wanted" != any ] && [ "$code" != "$wanted" ]; then
        fail "$case: ended with $code, not $wanted"
    fi
    [ -n "$failed" ] || echo "ok $case: nothing left behind ($started had started), status $code"
    # Clean up after a failure, so that the next case starts clean.
    for p in $(ours | cut -d' ' -f1) $(servers | sed -n 's/^running //p'); do kill -KILL "$p" 2>/dev/null || true; done
    folders | cut -d' ' -f2- | xargs -r rm -rf
    rm -f "$marker"
done <<'CASES'
ctest, Ctrl-C|INT|group|any
ctest, a timeout|TERM|group|any
ctest's own timeout|KILL|test|any
gallery.sh, Ctrl-C|INT|group|130
CASES
exit $status
