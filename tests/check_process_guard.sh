#!/usr/bin/env bash
# The guards of common/process_guard.cpp are in every program by default, and
# a build configured with LESSONS_PROCESS_GUARD=OFF leaves them out: its
# program catches none of the signals the guard takes (SIGSEGV, SIGBUS,
# SIGABRT, SIGPIPE), so a crash reaches a debugger, or ends the program,
# with no handler of ours in between. Each program is started under a
# private X server; once its window shows, the kernel's list of the signals
# it catches (SigCgt in /proc/<pid>/status) is read, then a SIGSEGV ends it:
# status 139, the plain signal, both ways.
#
#   check_process_guard.sh <the test build's bin folder>
set -euo pipefail
. "$(dirname "$0")/lib/check.sh"
bin=$1
# (Removed by at_exit, as the private X server is stopped.)
scratch=$(mktemp -d /tmp/process-guard-test-XXXXXX)
. "$root/tools/lib/at_exit.sh"
at_exit "rm -rf '$scratch'"

# The programs without the guards, in a build folder of this test's own.
generator=()
if command -v ninja >/dev/null; then generator=(-G Ninja); fi
if ! cmake -S "$root" -B "$scratch/build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLESSONS_PROCESS_GUARD=OFF >"$scratch/configure.log" 2>&1 ||
    ! cmake --build "$scratch/build" --target skeleton >"$scratch/build.log" 2>&1; then
    echo "FAIL: the build with LESSONS_PROCESS_GUARD=OFF: $(cat "$scratch/configure.log" "$scratch/build.log")"
    exit 1
fi

. "$root/tools/lib/xvfb.sh"

# The signals of the guard that the program catches, by name, as SigCgt's
# mask gives them (bit n - 1 for signal n).
caught() { # <pid>
    local mask name number found=""
    mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status")
    for name in SEGV BUS ABRT PIPE; do
        number=$(kill -l "$name")
        if (((0x$mask >> (number - 1)) & 1)); then found+="${found:+ }$name"; fi
    done
    echo "$found"
}

# what | program | the guard's signals it must catch
while IFS='|' read -r what program expected; do
    "$program" >"$scratch/out.log" 2>&1 &
    pid=$!
    check_window "$pid" skeleton
    if [ -z "$window" ]; then
        wait $pid || true
        fail "$what: the window never showed: $(cat "$scratch/out.log")"
        continue
    fi
    got=$(caught $pid)
    kill -SEGV $pid
    code=0
    wait $pid || code=$?
    # Its window gone from the server before the next case looks for one.
    while xdotool search --name '^skeleton$' >/dev/null 2>&1; do sleep 0.1; done
    if [ "$got" != "$expected" ]; then
        fail "$what catches '${got}', not '${expected}'"
    elif [ $code -ne 139 ]; then
        fail "$what: a SIGSEGV ended it with status $code, not 139"
    else
        echo "ok $what catches '${got}', and a SIGSEGV ends it with status 139"
    fi
done <<CASES
the guarded skeleton|$bin/skeleton|SEGV BUS ABRT PIPE
the skeleton built with LESSONS_PROCESS_GUARD=OFF|$scratch/build/bin/skeleton|
CASES
exit "$status"
