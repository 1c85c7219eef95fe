# at_exit <command>: runs the command when the calling script exits, however
# it exits; commands given later run first. Sourced by the scripts that start
# servers, so that each can register its own stop.
at_exit_commands=${at_exit_commands:-}
at_exit() {
    # "|| true": under set -e a failing stop would skip the ones after it.
    at_exit_commands="$1 || true; $at_exit_commands"
    # shellcheck disable=SC2064 # the list is fixed now, on purpose
    trap "$at_exit_commands" EXIT
}
# Ctrl-C, a timeout's TERM or a closed terminal ends the script through
# exit, so that the EXIT trap above still stops what it started.
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
