# configure_build <build folder> [cmake option ...]: configures the build
# folder for this tree. A build folder remembers the path of the tree it was
# made for; after the tree has been moved or copied, its old cache would
# point CMake at the old place, so it is cleared and the folder configured
# afresh (the next build then builds everything once). Sourced by the
# scripts that build.
. "$(dirname "${BASH_SOURCE[0]}")/messages.sh"
configure_build() {
    local dir=$1
    shift
    local top
    top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
    # CMake writes paths into its own files between double quotes, so it
    # cannot build in a folder whose path holds one: say so before it tries.
    case "$top/$dir" in
    *'"'*)
        say path_has_quote "$top"
        exit 1 ;;
    esac
    if [ -f "$dir/CMakeCache.txt" ]; then
        local made_for
        made_for=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$dir/CMakeCache.txt")
        if [ "$(realpath -m "$made_for")" != "$(realpath -m "$top")" ]; then
            say configured_elsewhere "$dir" "$made_for" "$top"
            rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
        fi
    fi
    cmake -S "$top" -B "$dir" "$@" >/dev/null
}
