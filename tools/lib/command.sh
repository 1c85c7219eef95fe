# The start every command shares (tools/*.sh, bench/bench.sh and
# bench/web/bench.sh). Sourced at its top, after "set -euo pipefail", by its
# path from the command's own folder, whatever folder it is started from:
#
#   . "$(dirname "$0")/lib/command.sh"            (in tools/)
#   command_start usage_run "$@"
#
# root                    the project's top folder
# command_start KEY "$@"  sets usage, the command's usage (the message KEY
#                         of messages.sh, which usage_error adds to a
#                         refusal), and answers -h or --help as the first
#                         argument with it, ending the command
# and what the commands call: need_packages (packages.sh), configure_build
# and build_in (configure.sh), usage_error, help_asked and end_of_options
# (usage.sh).
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "${BASH_SOURCE[0]%/*}/packages.sh"
. "${BASH_SOURCE[0]%/*}/configure.sh"
. "${BASH_SOURCE[0]%/*}/usage.sh"

command_start() {
    usage=$(message "$1")
    if [ $# -gt 1 ] && help_asked "$2"; then
        echo "$usage"
        exit 0
    fi
}
