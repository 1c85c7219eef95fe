#!/usr/bin/env bash
# A folder whose path holds a character that CMake or make cannot take is
# refused by every command, and by a plain `cmake -S . -B build`, in one
# sentence that names the character, before anything is built or written
# (some of those names made CMake write beside the folder: "a;b" made
# "a/", "x${HOME}y" made "xy/"). The names that work are not refused.
#
#   check_folder_names.sh
set -uo pipefail
. "$(dirname "$0")/lib/check.sh"
check_scratch lesson-names
work=$scratch

# Each command, as a learner would type it (with the arguments it needs to
# get as far as building).
commands=("tools/run.sh skeleton" "tools/gallery.sh" "tools/build-web.sh a.tar.gz b.tar.gz"
          "tools/build-windows.sh a.tar.gz" "bench/bench.sh" "tools/test.sh --fast")

# name of the folder -> what the sentence must name ("" when the name is fine)
while IFS= read -r line; do
    name=$(printf '%b' "${line%% -> *}") # \t and \n as the characters
    names=${line#* -> }
    rm -rf "${work:?}"/*
    tree="$work/$name"
    mkdir -p "$tree/programs"
    # What the commands and CMake read before they would build.
    cp -R "$root/tools" "$root/bench" "$root/cmake" "$tree/"
    cp "$root/CMakeLists.txt" "$tree/"
    cp "$root/programs/programs.list" "$tree/programs/"
    shown=$(printf '%q' "$name")
    # Nothing but the tree in the scratch folder, nothing built in the tree.
    untouched() {
        [ "$(find "$work" -mindepth 1 -maxdepth 1 -printf x)" = x ] && [ ! -e "$tree/build" ]
    }
    if [ -z "$names" ]; then
        # A fine name: the commands' check lets it through, and CMake's.
        taken=yes
        if ! out=$(cd "$tree" && env -i PATH="$PATH" HOME="$HOME" bash -c '. tools/lib/configure.sh' 2>&1); then
            fail "$shown: refused by the commands: $out"
            taken=""
        fi
        out=$(cd "$tree" && cmake -S . -B build 2>&1)
        if grep -q "path holds" <<<"$out"; then
            fail "$shown: refused by CMake: $(grep -A2 'path holds' <<<"$out")"
            taken=""
        fi
        # Configured once, and kept configured (a name that ends in a blank
        # was configured afresh on every run).
        printf 'cmake_minimum_required(VERSION 3.21)\nproject(stub NONE)\n' >"$tree/CMakeLists.txt"
        configure() {
            (cd "$tree" && env -i PATH="$PATH" HOME="$HOME" bash -c '. tools/lib/configure.sh && configure_build "$PWD/build/stub"' 2>&1)
        }
        configure >/dev/null
        out=$(configure)
        if [ -n "$out" ]; then
            fail "$shown: configured afresh on the second run: $out"
            taken=""
        fi
        [ -z "$taken" ] || echo "ok $shown: taken, and kept configured"
        continue
    fi
    for command in "${commands[@]}"; do
        read -ra words <<<"$command"
        err=$(cd "$work" && env -i PATH="$PATH" HOME="$HOME" "$tree/${words[0]}" "${words[@]:1}" 2>&1 >/dev/null)
        code=$?
        if [ $code -ne 1 ] || [ "$(wc -l <<<"$err")" -ne 1 ] || [[ $err != *"holds $names, which"* ]]; then
            fail "$shown: $command: status $code, said:"
            head -n 5 <<<"$err" | sed 's/^/    /'
        elif ! untouched; then
            fail "$shown: $command wrote: $(cd "$work" && find . -mindepth 1 -maxdepth 1 | head -n 3) $(ls -d "$tree/build" 2>/dev/null)"
        else
            echo "ok $shown: $command: $err"
        fi
    done
    # A plain cmake, from the folder.
    out=$(cd "$tree" && cmake -S . -B build 2>&1)
    code=$?
    rm -rf "$tree/build"
    # shellcheck disable=SC1003 # a backslash, in single quotes
    if [[ $name == *'\'* ]]; then
        # CMake reads a backslash as a separator, before any file of ours:
        # its own sentence, and nothing written.
        said="The source directory"
    else
        said=$names
    fi
    if [ $code -eq 0 ] || [[ $(tr -s ' \n' '  ' <<<"$out") != *"$said"* ]]; then
        fail "$shown: cmake -S . -B build: status $code, said:"
        head -n 8 <<<"$out" | sed 's/^/    /'
    elif ! untouched; then
        fail "$shown: cmake -S . -B build wrote beside the folder: $(cd "$work" && find . -mindepth 1 -maxdepth 2 | head -n 3)"
    else
        echo "ok $shown: cmake -S . -B build refused it"
    fi
done <<'CASES'
a;b -> the character ';'
x${HOME}y -> the characters '${'
quote"d -> a double quote (")
hash#tag -> the character '#'
pipe|d -> the character '|'
col:on -> the character ':'
less<more -> the character '<'
more>less -> the character '>'
bra[ket -> the character '['
bra]ket -> the character ']'
back\\slash -> the character '\'
tab\tbed -> a tab
line\nbreak -> a line break
Cours d'info $x `y` é -> 
ends with a blank  -> 
$(not run) 100% -> 
CASES
exit "$status"
