# configure_build <build folder> [cmake option ...]: configures the build
# folder for this tree, when it needs it: a folder without a cache, one made
# for another tree or with other options, one whose programs now include
# another addon's header (the configure checks that the list names it), one
# whose lists of programs changed (by their content, whatever their dates).
# Otherwise nothing is run here, and a rerun costs no configure: CMake's own
# check, the build's first step, configures again when a file CMake read
# has changed (a list, a CMakeLists.txt, a program's folder).
#
# A build folder remembers the path of the tree it was made for; after the
# tree has been moved or copied, its old cache would point CMake at the old
# place, so it is cleared and the folder configured afresh (the next build
# then builds everything once). A new folder is made for Ninja when it is
# installed (a rerun with nothing to build takes 0.1 s less than with make),
# except for the cross builds, which keep make; a folder
# that make was building is made afresh for Ninja, as a folder's generator
# cannot change. Sourced by the scripts that build.
. "${BASH_SOURCE[0]%/*}/messages.sh"
. "${BASH_SOURCE[0]%/*}/at_exit.sh"

configure_build() {
    local dir=$1
    shift
    local top
    top=$(cd "${BASH_SOURCE[0]%/*}/../.." && pwd)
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
    local cache="$dir/CMakeCache.txt" generator=() wanted=""
    case " $* " in
    *" -DCMAKE_TOOLCHAIN_FILE="*) ;;
    *) command -v ninja >/dev/null 2>&1 && wanted=Ninja ;;
    esac
    if [ -f "$cache" ]; then
        local made_for made_with
        # (CMake quotes a value that begins or ends with a blank: 'value'.)
        made_for=$(sed -n "s/^CMAKE_HOME_DIRECTORY:INTERNAL=//; T; s/^'\\(.*\\)'\$/\\1/; p" "$cache")
        made_with=$(sed -n "s/^CMAKE_GENERATOR:INTERNAL=//p" "$cache")
        if [ "$(realpath -m "$made_for")" != "$(realpath -m "$top")" ]; then
            say configured_elsewhere "$dir" "$made_for" "$top"
            flock "$dir" rm -rf "$cache" "$dir/CMakeFiles"
        elif [ -n "$wanted" ] && [ "$made_with" = "Unix Makefiles" ]; then
            say configured_for_make "$dir"
            flock "$dir" rm -rf "$cache" "$dir/CMakeFiles" "$dir/Makefile"
        elif [ -z "$wanted" ] && [ "$made_with" = Ninja ] && ! command -v ninja >/dev/null 2>&1; then
            flock "$dir" rm -rf "$cache" "$dir/CMakeFiles" "$dir/build.ninja"
        fi
    fi
    [ -f "$cache" ] || [ -z "$wanted" ] || generator=(-G "$wanted")
    if [ ${#generator[@]} -gt 0 ] || configure_needed "$dir" "$top" "$@"; then
        cmake_quietly flock "$dir" cmake -S "$top" -B "$dir" "${generator[@]}" "$@" || return
        addon_includes "$top" >"$dir/CMakeFiles/lessons-includes.txt"
        list_sum "$top" >"$dir/CMakeFiles/lessons-lists.sum"
    fi
}

# configure_needed <build folder> <tree> [cmake option ...]: false when the
# folder was configured with these options, and its programs include the
# same addons' headers as then.
configure_needed() {
    local dir=$1 top=$2 option name value line
    shift 2
    local cache="$dir/CMakeCache.txt"
    [ -f "$cache" ] || return 0
    # Each option as the cache holds it (NAME:TYPE=VALUE); an option of
    # another kind (a preset) always configures.
    for option in "$@"; do
        case $option in
        -D*=*) ;;
        *) return 0 ;;
        esac
        name=${option#-D}
        value=${name#*=}
        name=${name%%=*}
        name=${name%%:*}
        line=$(grep -m 1 "^$name:[A-Z]*=" "$cache") || return 0
        line=${line#*=}
        [ "$line" = "$value" ] || [ "$line" = "'$value'" ] || return 0
    done
    # The addons' headers that the programs include: the configure checks
    # each against the list.
    [ -f "$dir/CMakeFiles/lessons-includes.txt" ] || return 0
    [ "$(addon_includes "$top")" = "$(cat "$dir/CMakeFiles/lessons-includes.txt")" ] || return 0
    # The lists, by their content: CMake's own check goes by the files'
    # dates, and a teacher's update unpacked over a built tree keeps the
    # archive's older ones.
    [ -f "$dir/CMakeFiles/lessons-lists.sum" ] || return 0
    [ "$(list_sum "$top")" = "$(cat "$dir/CMakeFiles/lessons-lists.sum")" ] || return 0
    # A folder whose configure failed has no build file yet. Otherwise what
    # changed since (a list, a CMakeLists.txt, a program's folder) is the
    # build's business: CMake's own check, the build's first step,
    # configures again when a file it read has changed.
    [ -f "$dir/build.ninja" ] || [ -f "$dir/Makefile" ] || return 0
    return 1
}

# list_sum <tree>: a checksum of the two lists of programs.
list_sum() {
    cat "$1/programs/programs.list" "$1/programs/startup.list" 2>/dev/null | cksum
}

# addon_includes <tree>: the lines of the programs' sources that include an
# addon's header, each after its file's name.
addon_includes() {
    grep -H '^#include *[<"]allegro5/allegro_' "$1"/programs/*/*.cpp "$1"/programs/*/*.h 2>/dev/null || true
}

# cmake_quietly <command ...>: runs a command that runs CMake ("cmake ...",
# "flock <folder> cmake ...") with its standard output out of sight, as the
# commands keep it, and its standard error shown through cmake_refusals;
# returns the command's status.
cmake_quietly() {
    local said status=0
    said=$(mktemp "${TMPDIR:-/tmp}/lesson-cmake-XXXXXX")
    # (Through run_child, not inside $(...): a signal to the script stops it.)
    run_child "$@" 2>"$said" >/dev/null || status=$?
    [ ! -s "$said" ] || cmake_refusals <"$said" >&2
    rm -f "$said"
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
# configure_build made, one command at a time (see above). A failed build
# ends with one line in the learner's language naming its first error (see
# build_answered).
build_in() {
    local dir=$1
    shift
    # Ninja's folder, with only targets and -j: ninja itself, which is what
    # cmake --build would run, without the 30 ms CMake takes to start.
    if [ -f "$dir/build.ninja" ]; then
        local direct=() rest=("$@")
        while [ ${#rest[@]} -gt 0 ]; do
            case ${rest[0]}:${#rest[@]} in
            --target:1 | -j:1) break ;;
            --target:*) direct+=("${rest[1]}") ;;
            -j:*) direct+=(-j "${rest[1]}") ;;
            *) break ;;
            esac
            rest=("${rest[@]:2}")
        done
        if [ ${#rest[@]} -eq 0 ]; then
            build_answered env -C "$dir" flock "$dir" ninja "${direct[@]}"
            return
        fi
    fi
    build_answered flock "$dir" cmake --build "$dir" "$@"
}

# build_answered <command ...>: runs a build command through run_child, its
# output shown as it comes (standard output and error each where they were
# going) and kept; when the build fails, its last line says where its first
# error is, after make's or ninja's own last lines, which name only their
# rule. Returns the command's status.
build_answered() {
    local top log status=0 out err out_pid err_pid
    top=$(cd "${BASH_SOURCE[0]%/*}/../.." && pwd)
    log=$(mktemp "${TMPDIR:-/tmp}/lesson-build-XXXXXX")
    at_exit "rm -f '$log'"
    # (tee -i: a Ctrl-C stops the build, and tee still passes on its last
    # lines.)
    exec {out}> >(exec tee -i -a -- "$log")
    out_pid=$!
    exec {err}> >(exec tee -i -a -- "$log" >&2)
    err_pid=$!
    run_child "$@" 1>&"$out" 2>&"$err" || status=$?
    exec {out}>&- {err}>&-
    wait "$out_pid" "$err_pid" 2>/dev/null || true
    [ $status -eq 0 ] || first_build_error "$top" <"$log" >&2
    rm -f "$log"
    return $status
}

# first_build_error <tree>: the line that names a failed build's first error,
# read from the build's output: the compiler's first "error:" (a mistake
# in the code, a warning the build takes as an error) or the linker's first
# "undefined reference" (a routine declared, used, never written), which
# both begin with the file and its line, shown from the tree's top
# (programs/balle/main.cpp:65:5) as the README shows it. Without either,
# the first line holding "error:" as it is (the linker's "collect2: error:",
# ninja's own), else a pointer to the lines above.
first_build_error() {
    local top=$1 line plain="" colour=$'\e\\[[0-9;]*[mK]'
    # (A path in the tree holds no ":": refuse_unbuildable_path refuses one.
    # The linker ld.bfd puts its name first, and the section after the line.)
    local compiled='^([^:]+):([0-9]+(:[0-9]+)?): (fatal )?error: (.*)$'
    local linked='^([^ :]*ld: )?([^:]+):([0-9]+):( \(\.[^)]*\):)? (undefined reference to .*)$'
    while IFS= read -r line || [ -n "$line" ]; do
        # (Without the colours a compiler may add.)
        while [[ $line =~ $colour ]]; do line=${line/"${BASH_REMATCH[0]}"/}; done
        if [[ $line =~ $compiled ]]; then
            message build_failed_at "${BASH_REMATCH[1]#"$top/"}:${BASH_REMATCH[2]}" "${BASH_REMATCH[5]}"
            return
        elif [[ $line =~ $linked ]]; then
            message build_failed_at "${BASH_REMATCH[2]#"$top/"}:${BASH_REMATCH[3]}" "${BASH_REMATCH[5]}"
            return
        elif [ -z "$plain" ] && [[ $line == *"error:"* ]]; then
            plain=$line
        fi
    done
    if [ -n "$plain" ]; then
        message build_failed "$plain"
    else
        message build_failed_unnamed
    fi
}

# The characters CMake or make cannot take in a folder's path, found by
# building the tree in folders named with each: CMake refuses some in the
# files it makes or reads them as its own syntax (a list's separator, a
# variable, a generator expression, a Windows separator), make reads the
# others as the syntax of its rules. A "$" alone, an apostrophe, a
# backtick, blanks and accents are fine.
# shellcheck disable=SC1003 # '\' is a backslash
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
refuse_unbuildable_path "$(cd "${BASH_SOURCE[0]%/*}/../.." && pwd)"
