# The X servers that one run of the tests starts, known by their process
# ids, so that the run's end checks those servers and no other job's (another
# job's server that dies during the run leaves its lock file too). Sourced.
#
#   x_servers_record            exports LESSONS_X_SERVERS, a new file in
#                               which every server the run starts writes its
#                               process id (the harness's Xvfb, xvfb.sh,
#                               wayland.sh), and removes it at exit; keeps
#                               the file of a run that started this one
#   x_server_started PID        writes PID there, when a run records
#   x_servers_left              for each lock file /tmp/.X<N>-lock of a
#                               recorded server, one line: "running PID" if
#                               it still runs, "stale LOCK" if it has ended
#                               and left its lock behind
. "${BASH_SOURCE[0]%/*}/at_exit.sh"
x_servers_record() {
    # A run started inside another (a test of the runs themselves) writes
    # into the file of the one that started it, which checks them too.
    [ -z "${LESSONS_X_SERVERS:-}" ] || return 0
    LESSONS_X_SERVERS=$(mktemp /tmp/lesson-x-servers-XXXXXX)
    export LESSONS_X_SERVERS
    at_exit "rm -f '$LESSONS_X_SERVERS'"
}
x_server_started() {
    [ -z "${LESSONS_X_SERVERS:-}" ] || echo "$1" >>"$LESSONS_X_SERVERS"
}
x_servers_left() {
    local lock owner
    [ -s "${LESSONS_X_SERVERS:-}" ] || return 0
    # By their lock files: a recorded pid alone may, on a busy machine, have
    # been reused by another job's server since.
    for lock in /tmp/.X*-lock; do
        [ -f "$lock" ] || continue
        # The lock holds the server's pid, right-aligned in 10 characters.
        owner=$({ tr -dc '0-9' <"$lock"; } 2>/dev/null || true)
        [ -n "$owner" ] && grep -qxF "$owner" "$LESSONS_X_SERVERS" || continue
        if kill -0 "$owner" 2>/dev/null; then
            echo "running $owner"
        else
            echo "stale $lock"
        fi
    done
}
