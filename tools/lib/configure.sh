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
    refuse_unbuildable_path "$dir"
    if ! mkdir -p "$dir" 2>/dev/null || [ ! -w "$dir" ]; then
        say edges_read_only_build "$dir"
        exit 1
    fi
    # One configure or build of a folder at a time: a second command (two
    # terminals, a double click) waits for the first, then finds its work
    # done (flock on the folder itself).
    if ! flock -n "$dir" true; then
        say edges_waiting "$dir"
    fi
    if [ -f "$dir/CMakeCache.txt" ]; then
        local made_for
        # (CMake quotes a value that begins or ends with a blank: 'value'.)
        made_for=$(sed -n "s/^CMAKE_HOME_DIRECTORY:INTERNAL=//; T; s/^'\\(.*\\)'\$/\\1/; p" "$dir/CMakeCache.txt")
        if [ "$(realpath -m "$made_for")" != "$(realpath -m "$top")" ]; then
            say configured_elsewhere "$dir" "$made_for" "$top"
            flock "$dir" rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
        fi
    fi
    cmake_quietly flock "$dir" cmake -S "$top" -B "$dir" "$@"
}

# cmake_quietly <command ...>: runs a command that runs CMake ("cmake ...",
# "flock <folder> cmake ...") with its standard output out of sight, as the
# commands keep it, and its standard error shown through cmake_refusals;
# returns the command's status.
cmake_quietly() {
    local said status=0
    said=$("$@" 2>&1 >/dev/null) || status=$?
    [ -z "$said" ] || cmake_refusals <<<"$said" >&2
    return $status
}

# CMake frames a message(FATAL_ERROR) with lines of its own, in English
# whatever the locale: "CMake Error at <file>:<line> (message):" above the
# text, which it wraps and indents by two blanks (with two blanks after
# each sentence), and "Call Stack (most recent call first):" and the calls
# below. The refusals of cmake/Messages.cmake are in the learner's words
# already: cmake_refusals shows them as they were written, without that
# frame, and passes everything else on as CMake wrote it.
cmake_refusals() {
    awk '
    function flush() {
        if (text == "") return
        while (match(text, /[.?!]  /)) text = substr(text, 1, RSTART) " " substr(text, RSTART + 3)
        print text
        text = ""
    }
    state == 0 && /^CMake Error at (.*\/)?cmake\/Messages\.cmake:[0-9]+ \(message\):$/ { state = 1; next }
    state == 1 && /^Call Stack \(most recent call first\):$/ { flush(); state = 2; next }
    state == 1 {
        line = substr($0, 3)
        if (line ~ /^ *$/) flush()               # between two paragraphs
        else if (line ~ /^ /) { flush(); print line }   # a line CMake keeps as it is
        else text = text == "" ? line : text " " line   # a paragraph CMake wrapped
        next
    }
    state == 2 && (/^  [^ ].*:[0-9]+ \(.*\)$/ || /^ *$/) { next }
    { state = 0; print }
    END { flush() }'
}

# build_in <build folder> [cmake --build option ...]: builds in a folder that
# configure_build made, one command at a time (see above).
build_in() {
    local dir=$1
    shift
    flock "$dir" cmake --build "$dir" "$@"
}

# The characters CMake or make cannot take in a folder's path, found by
# building the tree in folders named with each: CMake refuses some in the
# files it makes or reads them as its own syntax (a list's separator, a
# variable, a generator expression, a Windows separator), make reads the
# others as the syntax of its rules. A "$" alone, an apostrophe, a
# backtick, blanks and accents are fine.
unbuildable_characters=('"' '#' ';' '<' '>' '[' ']' '\' ':' '|' $'\t' $'\n' '${')

# refuse_unbuildable_path <path>: ends the command, in one sentence naming
# the character, when the path holds one of those.
refuse_unbuildable_path() {
    local c name shown
    # The path on one line: a tab or a line break in it shown as \t or \n.
    shown=${1//$'\t'/'\t'}
    shown=${shown//$'\n'/'\n'}
    for c in "${unbuildable_characters[@]}"; do
        [[ $1 == *"$c"* ]] || continue
        case $c in
        $'\t') name=$(message edges_tab) ;;
        $'\n') name=$(message edges_line_break) ;;
        '"') name=$(message edges_double_quote) ;;
        '${') name=$(message edges_characters "$c") ;;
        *) name=$(message edges_character "$c") ;;
        esac
        say edges_unbuildable_path "$name" "$shown"
        exit 1
    done
}

# Every command that builds sources this file first: a folder the build
# cannot take is refused before anything is installed, built or written.
refuse_unbuildable_path "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
