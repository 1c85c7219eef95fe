# The browser engines the web tests and the web benchmark drive, as
# tests/web/engines.list has them. Sourced by tools/lib/packages.sh.
#
#   engine_names              every engine, in the table's order
#   engine_read <engine>      sets engine_name, engine_packages,
#                             engine_browser, engine_driver, engine_screen
#                             and engine_does from its line; an engine the
#                             table lacks is said, with the known ones, and
#                             the command stops (status 2)
#   engine_needs <array> <engine>
#                             adds need_packages's arguments for the engine
#                             (its packages, and Xvfb when it needs a
#                             screen) to the array
#   engine_executable <engine>
#                             the path of its browser, on this machine
#   engine_list <and|or> <engine ...>
#                             their names in a sentence: "Chromium, Firefox
#                             ESR and WebKitGTK"
. "${BASH_SOURCE[0]%/*}/messages.sh"
engines_table="${BASH_SOURCE[0]%/*}/../../tests/web/engines.list"

engine_names() {
    local id rest
    while IFS='|' read -r id rest; do
        read -r id <<<"$id"
        case $id in "" | "#"*) continue ;; esac
        printf '%s\n' "$id"
    done <"$engines_table"
}

engine_read() {
    local id name packages browser driver screen does
    while IFS='|' read -r id name packages browser driver screen does; do
        read -r id <<<"$id"
        [ "$id" = "$1" ] || continue
        read -r engine_name <<<"$name"
        read -r engine_packages <<<"$packages"
        read -r engine_browser <<<"$browser"
        read -r engine_driver <<<"$driver"
        read -r engine_screen <<<"$screen"
        read -r engine_does <<<"$does"
        return 0
    done <"$engines_table"
    # shellcheck disable=SC2046 # one engine a word
    say web_tests_unknown_engine "$1" "$(joined or $(engine_names))"
    exit 2
}

engine_needs() {
    local -n into=$1
    engine_read "$2"
    # shellcheck disable=SC2206 # one package a word
    if [ "$engine_screen" = xvfb ]; then
        into+=(--no-recommends --for "$(message for_web_tests_in_xvfb "$engine_name")" $engine_packages xvfb)
    else
        into+=(--no-recommends --for "$(message for_web_tests_in "$engine_name")" $engine_packages)
    fi
}

engine_executable() {
    engine_read "$1"
    case $engine_browser in
    */*) compgen -G "$engine_browser" | head -n 1 ;;
    *) command -v "$engine_browser" ;;
    esac
}

engine_list() {
    local joint=$1 names=() e
    shift
    for e in "$@"; do
        engine_read "$e"
        names+=("$engine_name")
    done
    joined "$joint" "${names[@]}"
}
