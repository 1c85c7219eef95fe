# The programs of programs/programs.list, for the shell scripts. Sourced.
# The list has one reader, cmake/ProgramList.cmake: run as a script, it
# writes what it read as a shell include into build/generated/ (again only
# when the content of the list, startup.list or the reader changed), and
# this file sources that include. No build is needed.
#
#   program_names              every name, in the list's order, one a line
#   program_count_word         how many there are, in English words ("eight")
#   program_packages           (an array) the Debian packages of the addons
#                              the list names, which the build needs
#   program_known NAME         true if NAME is a program of the list
#   program_field NAME FIELD   one field of NAME's line, by its name:
#                              kind addons data shows controls try caption gallery
#                              shows_fr controls_fr try_fr, and window (its
#                              window's name) and error_title (startup.list)
#
# A malformed line stops the script that sources this, with the reader's
# message naming the line. On a machine without CMake yet, CMake is
# installed first (tools/lib/packages.sh), with the rest of what the
# command needs when it says so in command_packages.
. "$(dirname "${BASH_SOURCE[0]}")/messages.sh"
. "$(dirname "${BASH_SOURCE[0]}")/packages.sh"
. "$(dirname "${BASH_SOURCE[0]}")/configure.sh" # cmake_quietly: a refusal without CMake's frame
programs_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
programs_list="$programs_root/programs/programs.list"

# The include, written anew when what it comes from changed: both lists and
# their reader (with tools/lib/words.list), compared by their content (a checksum kept beside the
# include), not by their dates, as a teacher's update unpacked from an
# archive keeps the archive's old dates. A rerun with nothing changed reads
# four small files and runs no CMake. A build folder nobody may write to
# gets the include written into a scratch folder instead.
programs_read() {
    local folder="$programs_root/build/generated" include sum stamp="" scratch
    include="$folder/programs.sh"
    sum=$(cat "$programs_list" "$programs_root/programs/startup.list" "$programs_root/cmake/ProgramList.cmake" \
        "$programs_root/cmake/Messages.cmake" "$programs_root/tools/lib/words.list" 2>/dev/null | cksum)
    [ -f "$folder/programs.sh.sum" ] && read -r stamp <"$folder/programs.sh.sum"
    if [ -f "$include" ] && [ "$stamp" = "$sum" ]; then
        # shellcheck source=/dev/null # written by the list's reader
        . "$include"
        return 0
    fi
    if ! { mkdir -p "$folder" 2>/dev/null && [ -w "$folder" ]; }; then
        scratch=$(mktemp -d "${TMPDIR:-/tmp}/programs-XXXXXX") || return 1
        cmake_quietly cmake -DOUT="$scratch" -P "$programs_root/cmake/ProgramList.cmake" || { rm -rf "$scratch"; return 1; }
        # shellcheck source=/dev/null
        . "$scratch/programs.sh"
        rm -rf "$scratch"
        return 0
    fi
    cmake_quietly cmake -DOUT="$folder" -P "$programs_root/cmake/ProgramList.cmake" || return 1
    # (Written beside it and renamed, as the include is: a command reading
    # it never sees half of it.)
    printf '%s\n' "$sum" >"$folder/programs.sh.sum.$$" && mv -f "$folder/programs.sh.sum.$$" "$folder/programs.sh.sum"
    # shellcheck source=/dev/null # written by the list's reader
    . "$include"
}
# Without CMake, a command that set command_packages (need_packages's
# arguments, for all it needs) gets them all now, so that it asks once.
if ! command -v cmake >/dev/null 2>&1; then
    if [ -n "${command_packages+set}" ]; then
        need_packages "${command_packages[@]}"
    else
        need_packages --for for_list cmake
    fi
fi
programs_read || exit 1

program_names() {
    [ ${#program_list[@]} -eq 0 ] || printf '%s\n' "${program_list[@]}"
}

# (The word is the reader's, from tools/lib/words.list.)
program_count_word() {
    echo "$program_count_word"
}

program_known() {
    local name
    for name in "${program_list[@]}"; do
        [ "$name" = "$1" ] && return 0
    done
    return 1
}

program_field() {
    case $2 in
    kind | addons | data | shows | controls | try | caption | gallery | shows_fr | controls_fr | try_fr | window | error_title | line) ;;
    *) say no_field "$2"; return 2 ;;
    esac
    program_known "$1" || return 0
    printf '%s\n' "${program_fields[$1.$2]}"
}
