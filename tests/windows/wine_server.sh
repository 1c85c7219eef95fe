# shellcheck shell=bash
# The folder of a Wine prefix's server. Sourced by tests/windows/run.sh,
# which removes it when it stops the server, and by tools/test.sh, whose
# windows lane checks that none was left.
#
#   wine_server_folder PREFIX   the folder that the server of PREFIX keeps
#                               its socket in, as the prefix's file
#                               "wineserver" names it: "wine-XXXXXX" under
#                               $TMPDIR, or /tmp (Debian's Wine makes it so);
#                               nothing when no server named one
wine_server_folder() {
    local name
    name=$(cat "$1/wineserver" 2>/dev/null) || return 0
    # Only a name as Wine makes it: never a path that leads elsewhere.
    case $name in */* | *..* | "") return 0 ;; wine-*) ;; *) return 0 ;; esac
    echo "${TMPDIR:-/tmp}/$name"
}
