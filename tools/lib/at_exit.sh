# at_exit <command>: runs the command when the calling script exits, however
# it exits; commands given later run first. Sourced by the scripts that start
# servers, so that each can register its own stop.
#
# run_child <command ...>: runs a command (not a shell function) and waits
# for it, returning its status, so that a TERM, HUP or INT sent to the
# script alone (an editor's Stop button, a closed terminal, kill) stops the
# command too, and everything it started, before the script ends. Bash runs
# a trap only once the command in the foreground has ended: a build or a
# program started the usual way would go on, its parent gone. The command
# keeps the script's standard input and takes Ctrl-C as a command in the
# foreground does.
at_exit_commands=${at_exit_commands:-}
at_exit() {
    # "|| true": under set -e a failing stop would skip the ones after it.
    at_exit_commands="$1 || true; $at_exit_commands"
    # shellcheck disable=SC2064 # the list is fixed now, on purpose
    trap "$at_exit_commands" EXIT
}

run_child_pid=""
run_child_env=""
run_child() {
    # A command started with "&" has no terminal input and ignores Ctrl-C,
    # unless told otherwise: "<&0" keeps the input, env restores the signals
    # (coreutils 8.31 and later; an older env runs the command as it is).
    if [ -z "$run_child_env" ]; then
        run_child_env=--default-signal=INT,QUIT
        env "$run_child_env" true 2>/dev/null || run_child_env=--
    fi
    env "$run_child_env" "$@" <&0 &
    run_child_pid=$!
    local code=0
    # (2>/dev/null: bash's own line on a command that a signal ended, in
    # English; run.sh says it in the person's language.)
    wait "$run_child_pid" 2>/dev/null || code=$?
    run_child_pid=""
    return $code
}

# process_tree <pid>: the process ids below <pid>, one a line (read from
# /proc: a minimal system may have no ps).
process_tree() {
    local stat line pid fields parents=() children=() p
    for stat in /proc/[0-9]*/stat; do
        read -r line 2>/dev/null <"$stat" || continue
        pid=${stat#/proc/}
        pid=${pid%/stat}
        # "pid (name) state ppid ...": the name may hold blanks and ")".
        read -ra fields <<<"${line##*) }"
        parents+=("${fields[1]}")
        children+=("$pid")
    done
    local wanted=" $1 " found=1
    while [ $found -eq 1 ]; do
        found=0
        for p in "${!children[@]}"; do
            if [[ $wanted == *" ${parents[p]} "* ]] && [[ $wanted != *" ${children[p]} "* ]]; then
                wanted+="${children[p]} "
                echo "${children[p]}"
                found=1
            fi
        done
    done
}

# process_running <pid>: true while the process runs (an ended one that its
# parent has not yet waited for is not running).
process_running() {
    local line
    read -r line 2>/dev/null <"/proc/$1/stat" || return 1
    [ "${line##*) }" = "${line##*) Z}" ]
}

# stop_child <signal>: sends the signal to the command run_child runs and to
# everything below it, all at once, and waits until the command has ended
# (10 s at most: then SIGKILL).
stop_child() {
    local pid=$run_child_pid tries=0
    [ -n "$pid" ] || return 0
    # shellcheck disable=SC2046 # one id a word
    kill "-$1" "$pid" $(process_tree "$pid") 2>/dev/null || true
    while process_running "$pid"; do
        tries=$((tries + 1))
        if [ $tries -eq 100 ]; then
            # shellcheck disable=SC2046
            kill -KILL "$pid" $(process_tree "$pid") 2>/dev/null || true
        fi
        sleep 0.1
    done
    wait "$pid" 2>/dev/null || true
    run_child_pid=""
}

# Ctrl-C, a timeout's TERM or a closed terminal stops the command running,
# then ends the script through exit, so that the EXIT trap above still stops
# what it started, with the usual status: 128 + the signal's number.
trap 'stop_child INT; exit 130' INT
trap 'stop_child TERM; exit 143' TERM
trap 'stop_child HUP; exit 129' HUP
