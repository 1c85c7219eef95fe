# usage_error KEY [ARG ...]: says what is wrong (the message KEY of
# messages.sh), then the calling script's usage (its $usage), on standard
# error, and ends the script with status 2, the usual status for a command
# given wrong arguments. Sourced by the commands.
. "${BASH_SOURCE[0]%/*}/messages.sh"
usage_error() {
    local what
    if [ -n "${en[$1]:-}" ]; then
        what=$(message "$@")
    else
        what=$1 # a text of its own, from a caller that has none in the tables
    fi
    say command_says "$(basename "$0")" "$what"
    printf '%s\n' "$usage" >&2
    exit 2
}
# help_asked <argument>: true for -h and --help.
help_asked() {
    [ "$1" = -h ] || [ "$1" = --help ]
}
# end_of_options <argument>: true for "--", which the caller then shifts;
# refuses any other option (the command takes none there).
end_of_options() {
    [ "$1" != -- ] || return 0
    case $1 in -*) usage_error unknown_option "$1" ;; esac
    return 1
}
