# Reads programs/programs.list, the one list of the programs, for the shell
# scripts (the build reads it through cmake/ProgramList.cmake). Sourced.
#
#   program_names              every name, in the list's order, one a line
#   program_count_word         how many there are, in English words ("eight")
#   program_known NAME         true if NAME is a program of the list
#   program_field NAME FIELD   one field of NAME's line, by its name:
#                              kind addons data shows controls try caption gallery
#                              shows_fr controls_fr try_fr
. "$(dirname "${BASH_SOURCE[0]}")/messages.sh"
programs_list="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/programs/programs.list"

program_names() {
    awk -F'|' '/^[a-z]/ { gsub(/^ +| +$/, "", $1); print $1 }' "$programs_list"
}

program_count_word() {
    local words=(zero one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen
        sixteen seventeen eighteen nineteen twenty)
    local count
    count=$(program_names | wc -l)
    if [ "$count" -le 20 ]; then echo "${words[$count]}"; else echo "$count"; fi
}

program_known() {
    local name
    for name in $(program_names); do
        [ "$name" = "$1" ] && return 0
    done
    return 1
}

program_field() {
    local column
    case $2 in
    kind) column=2 ;; addons) column=3 ;; data) column=4 ;; shows) column=5 ;;
    controls) column=6 ;; try) column=7 ;; caption) column=8 ;; gallery) column=9 ;;
    shows_fr) column=10 ;; controls_fr) column=11 ;; try_fr) column=12 ;;
    *) say no_field "$2"; return 2 ;;
    esac
    awk -F'|' -v name="$1" -v column="$column" '
        /^[a-z]/ {
            gsub(/^ +| +$/, "", $1)
            if ($1 == name) { gsub(/^ +| +$/, "", $column); print $column }
        }' "$programs_list"
}
