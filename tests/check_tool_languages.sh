#!/usr/bin/env bash
# The lines the commands write through their helpers in C++ and CMake speak
# the learner's language too, as the commands' own do (check_commands.sh):
# the gallery's (tests/gallery.cpp) and the READMEs' rewrite
# (tools/programs.cmake) through tools/gallery.sh, the benchmark's table and
# lines (bench/bench.cpp), and the build's refusals that tools/run.sh passes
# on (a wrong line of programs.list, an addon not named, a missing package).
#
# The three readers of the locale (lessons_french in tools/lib/messages.sh,
# tools/lib/messages.h, cmake/Messages.cmake) first: under each locale of a
# table, the three choose the language the table gives.
#
# Then each case runs under LANG=fr_FR.UTF-8 and under LANG=C.UTF-8. The two
# answers must have the same status and as many lines, and no line in both
# (their figures aside): a line left in one language would be the same in
# the other. Lines without a letter (a table's rule) are left out. The
# benchmark's table must also be whole in each language: every row with its
# figures, its target and one of the words for its result. Whether a target
# is met is not checked, nor whether the word fits the figures: that is the
# benchmark's own report on this machine at this moment, which a busy
# machine changes; no test fails on a figure.
#
#   check_tool_languages.sh <gallery binary> <bench binary>
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
gallery=$(realpath "$1") bench=$(realpath "$2")
unset LC_ALL LC_MESSAGES LANGUAGE
scratch=$(mktemp -d /tmp/tool-languages-test-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
status=0

# --- The three readers of the locale ------------------------------------------

# shellcheck disable=SC2016 # the $ are CMake's, and the shell's below
printf 'include("%s/cmake/Messages.cmake")\nlessons_french(french)\nmessage("${french}")\n' "$root" \
    >"$scratch/language.cmake"
# locale settings, or - for none | the language
while IFS='|' read -r locale language; do
    [ -n "$locale" ] || continue
    settings=()
    [ "$locale" = - ] || read -ra settings <<<"$locale"
    in_env() { env -i HOME="$HOME" PATH="$PATH" "${settings[@]}" "$@" 2>&1; }
    # (Bash warns of a locale this machine lacks: on standard error.)
    shell=$(env -i HOME="$HOME" PATH="$PATH" "${settings[@]}" \
        bash -c '. "$1/tools/lib/messages.sh"; lessons_french && echo fr || echo en' bash "$root" 2>/dev/null)
    # The gallery says how to call it, in its language, when called wrong.
    case $(in_env "$gallery") in usage:*) cxx=en ;; utilisation*) cxx=fr ;; *) cxx="?" ;; esac
    case $(in_env cmake -P "$scratch/language.cmake") in TRUE) cm=fr ;; FALSE) cm=en ;; *) cm="?" ;; esac
    if [ "$shell $cxx $cm" = "$language $language $language" ]; then
        echo "ok under $locale: $language for the scripts, the C++ tools and CMake"
    else
        echo "FAIL under $locale: not $language everywhere: scripts $shell, C++ tools $cxx, CMake $cm"
        status=1
    fi
done <<'LOCALES'
LANG=fr_FR.UTF-8|fr
LANG=C.UTF-8|en
-|en
LANG=fr|fr
LANG=en_US.UTF-8|en
LC_ALL=fr_FR.UTF-8 LANG=C.UTF-8|fr
LC_ALL=C LANG=fr_FR.UTF-8|en
LC_MESSAGES=fr_CA.UTF-8 LANG=en_US.UTF-8|fr
LC_ALL=en_US.UTF-8 LC_MESSAGES=fr_FR.UTF-8|en
LANGUAGE=fr:en LANG=en_GB.UTF-8|fr
LANGUAGE=en:fr LANG=fr_FR.UTF-8|en
LANGUAGE=de:fr LANG=en_US.UTF-8|fr
LANGUAGE=de LANG=fr_BE.UTF-8|fr
LANGUAGE=fr:en LC_ALL=C|en
LANGUAGE=fr LANG=POSIX|en
LANGUAGE=fr|en
LOCALES

# --- Each line in one language -----------------------------------------------

# The tree as it stands, without its builds: the cases change it.
tree=$scratch/tree
mkdir -p "$tree" "$scratch/no-packages"
tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -C "$tree" -xf -
cp "$tree/programs/programs.list" "$scratch/programs.list"
cp "$tree/README.md" "$scratch/README.md"
# A learner's program that draws a circle, under a name the list lacks.
name=circle
while grep -q "^$name " "$tree/programs/programs.list" || [ -e "$tree/programs/$name" ]; do name=${name}_x; done
cp -r "$tree/programs/template" "$tree/programs/$name"
sed -i -e "s/^\/\/ my_program:/\/\/ $name:/" \
    -e 's/^#include <allegro5\/allegro.h>$/&\n#include <allegro5\/allegro_primitives.h>/' "$tree/programs/$name/main.cpp"

# The tree as a case wants it: the list with the learner's line (or none),
# the README with or without its generated blocks' markers.
prepare() { # <addons field, or "-" for no line, or "short" for a line of seven fields> <README: whole or unmarked>
    { cat "$scratch/programs.list"
      case $1 in
      -) ;;
      short) echo "$name | console | primitives | | A circle. | Escape quits. | Change it." ;;
      *) echo "$name | console | $1 | | A circle. | Escape quits. | Change it. | a circle. | | Un cercle. | Échap quitte. | Changez-le." ;;
      esac
    } >"$tree/programs/programs.list"
    if [ "$2" = unmarked ]; then
        grep -v '^<!-- programs:' "$scratch/README.md" >"$tree/README.md"
    else
        cp "$scratch/README.md" "$tree/README.md"
    fi
    rm -rf "$tree/build" "$scratch/out"
}

# answer <locale> <setting or -> <command> [argument ...]: what the command
# wrote, both streams, from the tree's top folder and with nothing else of
# the environment, then "status N".
answer() {
    local locale=$1 setting=$2
    shift 2
    local settings=("$locale")
    [ "$setting" = - ] || settings+=("$setting")
    (cd "$tree" && env -i HOME="$HOME" PATH="$PATH" "${settings[@]}" "$@" 2>&1)
    echo "status $?"
}

# The lines compared: those with a letter, each figure written "#".
words_of() {
    sed '$d' <<<"$1" | grep '[[:alpha:]]' | sed -E 's/[0-9]+([.,][0-9]+)?/#/g'
}

# The benchmark, in a virtual X server of its own, as bench/bench.sh runs it;
# CMake as the commands run it (tools/lib/configure.sh), for the refusals a
# learner meets from an IDE or a test rather than through tools/run.sh.
# shellcheck disable=SC2016 # the $ are the scripts' own
printf '. "$1/tools/lib/xvfb.sh"\nshift\n"$@"\n' >"$scratch/with_xvfb.sh"
printf '. "$1/tools/lib/configure.sh"\nshift\ncmake_quietly cmake "$@"\n' >"$scratch/cmake_quietly.sh"
bench_table="" bench_table_fr=""

# what | addons field | README | setting | status | command and arguments
# (@gallery, @bench, @out, @with_xvfb: the gallery and the benchmark under
# test, a scratch folder, the script above)
while IFS='|' read -r what addons readme setting code command; do
    [ -n "$what" ] || continue
    # Split into words first, then each mark replaced within its word: the
    # paths may hold blanks (CI's folder does).
    read -ra marked <<<"$command"
    words=()
    for word in "${marked[@]}"; do
        case $word in
        @with_xvfb) words+=(bash "$scratch/with_xvfb.sh" "$tree") ;;
        @cmake_quietly) words+=(bash "$scratch/cmake_quietly.sh" "$tree") ;;
        *)
            word=${word//@gallery/$gallery}
            word=${word//@bench/$bench}
            word=${word//@out/$scratch/out}
            word=${word//@quoted/$scratch/build\"2D\"}
            words+=("$word") ;;
        esac
    done
    setting=${setting//@no-packages/$scratch/no-packages}
    prepare "$addons" "$readme"
    fr=$(answer LANG=fr_FR.UTF-8 "$setting" "${words[@]}")
    prepare "$addons" "$readme"
    en=$(answer LANG=C.UTF-8 "$setting" "${words[@]}")
    failed=()
    for out in "$fr" "$en"; do
        [ "${out##*$'\n'}" = "status $code" ] || failed+=("not status $code")
        [ -n "$(words_of "$out")" ] || failed+=("nothing said")
    done
    [ "$(words_of "$fr" | wc -l)" = "$(words_of "$en" | wc -l)" ] || failed+=("not as many lines in both")
    both=$(comm -12 <(words_of "$fr" | sort -u) <(words_of "$en" | sort -u))
    [ -z "$both" ] || failed+=("lines in both languages")
    [[ $command != *@bench* ]] || { bench_table=$en; bench_table_fr=$fr; }
    if [ ${#failed[@]} -eq 0 ]; then
        echo "ok $what: $(words_of "$fr" | wc -l) lines, each in its language"
    else
        status=1
        echo "FAIL $what: $(IFS=,; echo "${failed[*]}")"
        [ -z "$both" ] || { echo "  the same under both:"; sed 's/^/    /' <<<"$both"; }
        echo "  under LANG=fr_FR.UTF-8:"; sed 's/^/    /' <<<"$fr"
        echo "  under LANG=C.UTF-8:"; sed 's/^/    /' <<<"$en"
    fi
done <<'CASES'
the gallery's lines, and the READMEs' rewrite refused|-|unmarked|-|1|tools/gallery.sh --binary @gallery skeleton
the benchmark's lines and table|-|whole|-|0|@with_xvfb @bench --quick --only keys
run.sh: a wrong addon|primitive|whole|-|1|tools/run.sh skeleton
run.sh: a line of seven fields|short|whole|-|1|tools/run.sh skeleton
run.sh: an addon included but not named||whole|-|1|tools/run.sh skeleton
run.sh: a missing package|primitives|whole|PKG_CONFIG_LIBDIR=@no-packages|1|tools/run.sh skeleton
CMake: a folder with a double quote|-|whole|-|1|@cmake_quietly -S . -B @quoted
CMake: the completeness check, a program incomplete|primitives|whole|-|1|@cmake_quietly -DCHECK=ON -P tools/programs.cmake
CASES

# --- The benchmark's table ---------------------------------------------------

# Each row under the table's head: | measure | figure unit | figure unit |
# compared | target | result | spread | samples |, the target a ratio
# ("<= 1.10", ">= 0.90"), a difference ("<= +5 MiB") or none (a cost), the
# result one of the language's words: met, not met, not measured, or "—"
# for a cost.
# language | the words for a result, separated by "/" | a cost's target
while IFS='|' read -r language words cost; do
    [ -n "$language" ] || continue
    table=$bench_table
    [ "$language" = fr ] && table=$bench_table_fr
    rows=$(grep '^| ' <<<"$table" | sed 1d)
    wrong=$(awk -F' [|] ' -v words="$words" -v cost="$cost" '
        BEGIN { n = split(words, w, "/"); for (i = 1; i <= n; i++) word[w[i]] = 1 }
        NF != 8 || !($6 in word) || ($5 != cost && $5 !~ /^[<>]= [+-]?[0-9.]+( [^ ]+)?$/) ||
            ($5 == cost) != ($6 == "—") || $2 !~ / [^ ]+$/ || $3 !~ / [^ ]+$/' <<<"$rows")
    if [ -z "$rows" ] || [ -n "$wrong" ]; then
        echo "FAIL the benchmark's table in $language has rows not of its form:"
        sed 's/^/    /' <<<"${wrong:-$table}"
        status=1
    else
        echo "ok the benchmark's table in $language: $(wc -l <<<"$rows") rows, each with its target and result"
    fi
done <<'TABLES'
en|met/not met/not measured/—|(cost)
fr|atteint/non atteint/non mesuré/—|(coût)
TABLES
exit $status
