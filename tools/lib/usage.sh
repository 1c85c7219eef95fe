# usage_error <what is wrong>: says it, then the calling script's usage (its
# $usage), on standard error, and ends the script with status 2, the usual
# status for a command given wrong arguments. Sourced by the commands.
usage_error() {
    echo "$(basename "$0"): $1" >&2
    echo "$usage" >&2
    exit 2
}
# help_asked <argument>: true for -h and --help.
help_asked() {
    [ "$1" = -h ] || [ "$1" = --help ]
}
