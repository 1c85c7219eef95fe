#!/usr/bin/env bash
# A test run that is cut short leaves nothing behind: no program, no X
# server, no lock file or socket of a dead X server. A test program of the
# suite (skeleton_test) is started under ctest, and once a program it
# started runs, the run is ended three ways: Ctrl-C (SIGINT to the whole
# process group), a timeout (SIGTERM to the group), and ctest's own timeout
# (SIGKILL to the test program alone).
#
#   check_interrupt.sh <build folder>
set -euo pipefail
build=$1
bin="$build/bin"
status=0
fail() { echo "FAIL: $*"; status=1; }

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
# for one still running, "stale LOCK" for the lock of one that has ended.
servers() {
    local lock owner
    for lock in /tmp/.X*-lock; do
        [ -f "$lock" ] && [ "$lock" -nt "$marker" ] || continue
        owner=$(tr -dc '0-9' <"$lock" 2>/dev/null || true)
        if [ -n "$owner" ] && kill -0 "$owner" 2>/dev/null; then
            echo "running $owner"
        else
            echo "stale $lock"
        fi
    done
}

for how in INT TERM KILL; do
    marker=$(mktemp /tmp/lesson-interrupt-XXXXXX)
    # Its own process group, as a terminal gives a command.
    (cd "$build" && exec setsid ctest -R '^skeleton_test$' >/dev/null 2>&1) &
    group=$!
    # Wait until the test program has started a program of the build.
    started=""
    for _ in $(seq 600); do
        started=$(ours | grep -v ' skeleton_test$' | head -n 1 || true)
        [ -n "$started" ] && break
        sleep 0.05
    done
    if [ -z "$started" ]; then
        fail "$how: no program started within 30 s"
    elif [ "$how" = KILL ]; then
        pkill -KILL -x skeleton_test -g "$group" || true
    else
        kill "-$how" -- "-$group" 2>/dev/null || true
    fi
    # Whatever is left gets 20 s to end by itself.
    left=""
    for _ in $(seq 400); do
        left=$(ours; servers | grep '^running' || true)
        [ -z "$left" ] && break
        sleep 0.05
    done
    kill -KILL -- "-$group" 2>/dev/null || true
    wait "$group" 2>/dev/null || true
    [ -z "$left" ] || fail "$how: still running 20 s after: $(echo $left)"
    locks=$(servers | grep '^stale' || true)
    [ -z "$locks" ] || fail "$how: lock files of ended X servers left: $(echo $locks)"
    [ -n "$left$locks" ] || echo "ok $how: nothing left behind ($started had started)"
    # Clean up after a failure, so that the next case starts clean.
    for p in $(ours | cut -d' ' -f1) $(servers | sed -n 's/^running //p'); do kill -KILL "$p" 2>/dev/null || true; done
    rm -f "$marker"
done
exit $status
