#!/usr/bin/env bash
# Makes, renames or removes a program of your own, and keeps every file that
# names it right: its folder under programs/, its line in
# programs/programs.list, its start-up lines in programs/startup.list, its
# pictures in docs/, and the two READMEs' tables and galleries.
#
#   tools/program.sh new <name> [addon ...]
#       programs/<name>/ as a copy of programs/template/, its line in the
#       list (console, the addons named, its texts left "(to write)" and
#       "(à écrire)" for you to write) and the template's three start-up
#       lines; tools/run.sh <name> then builds and starts it
#   tools/program.sh rename <name> <new name>
#   tools/program.sh remove <name>
#       its lines out of both lists; its folder and pictures kept in
#       build/removed/<name>/
#
# Nothing is written before every check has passed: the name and the addons
# by the list's own rules (cmake/ProgramList.cmake, the reader the build
# uses), a program or a folder of that name already there. Each list is
# written beside itself and then renamed over the old one, so that no list
# is ever left half written.
set -euo pipefail
. "$(dirname "$0")/lib/command.sh"
. "$root/tools/lib/programs.sh"
. "$root/tools/lib/at_exit.sh"
command_start usage_program "$@"
if [ $# -eq 0 ] || help_asked "$1"; then
    echo "$usage"
    exit 0
fi
what=$1
shift
case $what in
new) [ $# -ge 1 ] || usage_error program_needs_names "$what" "$(message program_one_name)" ;;
rename) [ $# -ge 2 ] || usage_error program_needs_names "$what" "$(message program_two_names)" ;;
remove) [ $# -ge 1 ] || usage_error program_needs_names "$what" "$(message program_one_name)" ;;
*) usage_error unknown_subcommand "$what" ;;
esac
for word in "$@"; do
    case $word in -*) usage_error unknown_option "$word" ;; esac
done
case $what in
rename) [ $# -eq 2 ] || usage_error unexpected_argument "$3" ;;
remove) [ $# -eq 1 ] || usage_error unexpected_argument "$2" ;;
esac
if [ -z "$1" ] || { [ "$what" = rename ] && [ -z "$2" ]; }; then
    usage_error edges_empty_name
fi

programs=$root/programs
list=$programs/programs.list
startup=$programs/startup.list

# A name (and addons) the build would refuse is refused now, in the list's
# reader's own words.
check_new_name() { # <name> [addon ...]
    local name=$1
    shift
    cmake_quietly cmake -DNEW_NAME="$name" -DNEW_ADDONS="$*" -P "$root/cmake/ProgramList.cmake" || exit 2
    if program_known "$name"; then
        say program_exists "$name" "$(program_field "$name" line)"
        exit 2
    fi
    if [ -e "$programs/$name" ] || [ -L "$programs/$name" ]; then
        say program_folder_exists "$name"
        exit 2
    fi
}
# A program of the list, and one of the learner's: the lessons have tests
# of their own, which name them.
check_own_program() { # <name>
    if ! program_known "$1"; then
        say no_program "$1"
        program_names | sed 's/^/  /' >&2
        exit 2
    fi
    if [ -e "$root/tests/$1_test.cpp" ]; then
        say program_is_lesson "$1" "$1"
        exit 2
    fi
}

# Scratch files beside the lists (the same disk, so that each rename is
# whole), taken away at the end, however the command ends.
scratch=()
at_exit 'rm -rf "${scratch[@]}"'
new_file() { # <variable> <beside file>: a scratch file's name
    local made
    if ! made=$(mktemp "$(dirname "$2")/.$(basename "$2").XXXXXX" 2>/dev/null); then
        say program_not_writable "$(dirname "$2")"
        exit 1
    fi
    scratch+=("$made")
    chmod --reference="$2" "$made" # (mktemp makes it private)
    printf -v "$1" '%s' "$made"
}

# The lines of a list, with each line of <name> (its first field) dropped,
# or given the new name, its columns kept where they were when the new
# name fits.
edit_lines() { # <file> <name> drop|rename [new name]
    awk -v name="$2" -v action="$3" -v new="${4:-}" '
    {
        line = $0
        if (match(line, /^[ \t]*[a-z][a-z0-9_]*[ \t]+\|/)) {
            head = substr(line, 1, RLENGTH - 1)
            first = head
            gsub(/[ \t]/, "", first)
            if (first == name) {
                if (action == "drop") next
                lead = head
                sub(/[^ \t].*$/, "", lead)
                width = length(head) - length(lead)
                field = new
                while (length(field) < width - 1) field = field " "
                line = lead field " " substr(line, RLENGTH)
            }
        }
        print line
    }' "$1"
}

# The READMEs' tables and galleries, written anew from the lists.
write_readmes() {
    cmake_quietly cmake -P "$root/tools/programs.cmake"
}

# A file's text ends with a line break before a line is added to it.
ends_with_newline() {
    [ ! -s "$1" ] || [ -z "$(tail -c 1 "$1")" ]
}

case $what in
new)
    name=$1
    shift
    check_new_name "$name" "$@"
    addons="$*"
    new_file list_new "$list"
    new_file startup_new "$startup"
    if ! folder=$(mktemp -d "$programs/.$name.XXXXXX" 2>/dev/null); then
        say program_not_writable "$programs"
        exit 1
    fi
    scratch+=("$folder")
    chmod --reference="$programs/template" "$folder"
    cp -R "$programs/template/." "$folder/"
    # Its name in the header's first line, in place of the template's.
    sed -i "1s|^// my_program:|// $name:|" "$folder/main.cpp"
    # Its line: the texts left to write, in the language of each field.
    w=$program_to_write wf=$program_to_write_fr
    {
        cat "$list"
        ends_with_newline "$list" || echo
        echo "$name | console | $addons | | $w | $w | $w | $w | | $wf | $wf | $wf"
    } >"$list_new"
    # Its start-up: the template's three steps, as startup.list's header
    # shows them, in the file's columns.
    {
        cat "$startup"
        ends_with_newline "$startup" || echo
        sed -n 's/^#   my_game | //p' "$startup" | while IFS= read -r rest; do
            echo "$name | $rest"
        done | awk -F ' [|] ' -v widths="$(awk -F ' [|] ' '!/^[ \t]*#/ && NF == 5 {
                print length($1), length($2), length($3), length($4); exit }' "$startup")" '
            BEGIN { split(widths, w, " ") }
            { printf "%-*s | %-*s | %-*s | %-*s | %s\n", w[1], $1, w[2], $2, w[3], $3, w[4], $4, $5 }' |
            sed 's/ *$//'
    } >"$startup_new"
    mv "$folder" "$programs/$name"
    mv -f "$list_new" "$list"
    mv -f "$startup_new" "$startup"
    write_readmes
    message program_made "$name" "$name" "$name"
    ;;
rename)
    old=$1 name=$2
    check_own_program "$old"
    check_new_name "$name"
    new_file list_new "$list"
    new_file startup_new "$startup"
    edit_lines "$list" "$old" rename "$name" >"$list_new"
    edit_lines "$startup" "$old" rename "$name" >"$startup_new"
    mv "$programs/$old" "$programs/$name"
    [ ! -f "$programs/$name/main.cpp" ] || sed -i "1s|^// $old:|// $name:|" "$programs/$name/main.cpp"
    mv -f "$list_new" "$list"
    mv -f "$startup_new" "$startup"
    for picture in "$old.png" "$old.gif" "${old}_error.png"; do
        [ ! -e "$root/docs/$picture" ] || mv "$root/docs/$picture" "$root/docs/$name${picture#"$old"}"
    done
    write_readmes
    message program_renamed "$old" "$name"
    ;;
remove)
    name=$1
    check_own_program "$name"
    # Where its folder goes: the first free build/removed/<name>[.N]/.
    kept=$root/build/removed/$name
    n=1
    while [ -e "$kept" ]; do
        n=$((n + 1))
        kept=$root/build/removed/$name.$n
    done
    if ! mkdir -p "$root/build/removed" 2>/dev/null || [ ! -w "$root/build/removed" ]; then
        say program_not_writable "$root/build/removed"
        exit 1
    fi
    new_file list_new "$list"
    new_file startup_new "$startup"
    edit_lines "$list" "$name" drop >"$list_new"
    edit_lines "$startup" "$name" drop >"$startup_new"
    mv "$programs/$name" "$kept"
    mv -f "$list_new" "$list"
    mv -f "$startup_new" "$startup"
    for picture in "$name.png" "$name.gif" "${name}_error.png"; do
        if [ -e "$root/docs/$picture" ]; then
            mkdir -p "$kept/docs"
            mv "$root/docs/$picture" "$kept/docs/"
        fi
    done
    write_readmes
    message program_removed "$name" "${kept#"$root/"}/"
    ;;
esac
