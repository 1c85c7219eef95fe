#!/usr/bin/env bash
# The list's one reader writes what it read in three forms, and each gives
# back a line's texts exactly as the learner typed them, whatever they hold:
# quotes of both kinds, "$", backticks, a backslash, accents and French
# quotation marks. The shell include is sourced (tools/lib/programs.sh), the
# C++ header compiled into a small program, the JSON read back by CMake.
#
#   check_program_files.sh
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The reader's refusals in English, whatever the locale.
unset LC_ALL LC_MESSAGES LANGUAGE
export LANG=C.UTF-8
scratch=$(mktemp -d /tmp/program-files-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

# A tree with the reader, the shell library and a list of one program.
mkdir -p "$scratch/cmake" "$scratch/tools/lib" "$scratch/programs"
cp "$root/cmake/ProgramList.cmake" "$root/cmake/Messages.cmake" "$scratch/cmake/"
cp "$root/tools/lib/programs.sh" "$root/tools/lib/messages.sh" "$root/tools/lib/packages.sh" "$root/tools/lib/configure.sh" "$root/tools/lib/at_exit.sh" \
    "$scratch/tools/lib/"
odd='it'\''s "odd": $HOME `id` back\slash, été « ici » !'
window='Mon « jeu » $1'
echo "odd | windowed | primitives image | a.bmp b.bmp | $odd | Escape quits. | Try it. | a caption. | title $window, no-loop | Ça « montre ». | Échap quitte. | Essayez." \
    >"$scratch/programs/programs.list"
echo "odd | Erreur \"x\" | al_init | $odd | none" >"$scratch/programs/startup.list"

# The shell include, through the functions the commands use.
got=$(bash -c '. "$1/tools/lib/programs.sh" && program_field odd shows' _ "$scratch") || fail "programs.sh did not read the list"
[ "$got" = "$odd" ] || fail "the shell include gives '$got', not '$odd'"
got=$(bash -c '. "$1/tools/lib/programs.sh" && program_field odd window' _ "$scratch")
[ "$got" = "$window" ] || fail "the shell include gives the window '$got', not '$window'"
got=$(bash -c '. "$1/tools/lib/programs.sh" && program_field odd addons' _ "$scratch")
[ "$got" = "primitives image" ] || fail "the shell include gives the addons '$got'"
generated=$scratch/build/generated
[ -f "$generated/programs.h" ] && [ -f "$generated/programs.json" ] || fail "no programs.h or programs.json in build/generated"

# The C++ header, compiled.
cat >"$scratch/print.cpp" <<'CPP'
#include "programs.h"
#include <iostream>
int main()
{
    const programs::Program &p = programs::list[0];
    std::cout << p.window << "\n" << p.error_title << "\n" << programs::steps[0].text << "\n" << p.loop << p.data << "\n";
}
CPP
if g++ -std=c++20 -I "$generated" -o "$scratch/print" "$scratch/print.cpp"; then
    got=$("$scratch/print")
    want=$(printf '%s\n%s\n%s\n%s' "$window" 'Erreur "x"' "$odd" 01)
    [ "$got" = "$want" ] || fail "programs.h gives:
$got
not:
$want"
else
    fail "programs.h does not compile"
fi

# The JSON, read back by CMake's own JSON parser.
cat >"$scratch/read.cmake" <<'CMAKE'
file(READ "${JSON}" json)
string(JSON shows GET "${json}" programs 0 shows)
string(JSON text GET "${json}" programs 0 startup 0 text)
string(JSON second GET "${json}" programs 0 data 1)
string(JSON loop GET "${json}" programs 0 loop)
file(WRITE "${OUT}" "${shows}\n${text}\n${second}\n${loop}")
CMAKE
if cmake -DJSON="$generated/programs.json" -DOUT="$scratch/json.txt" -P "$scratch/read.cmake"; then
    got=$(cat "$scratch/json.txt")
    want=$(printf '%s\n%s\n%s\n%s' "$odd" "$odd" b.bmp OFF)
    [ "$got" = "$want" ] || fail "programs.json gives:
$got
not:
$want"
else
    fail "programs.json is not JSON that CMake can read"
fi

# A step of a program the list does not hold is refused, naming it.
echo "ghost | ERREUR | al_init | al_init() | none" >>"$scratch/programs/startup.list"
out=$(bash -c '. "$1/tools/lib/programs.sh" && program_names' _ "$scratch" 2>&1) &&
    fail "a step of no listed program was taken: $out"
grep -q "'ghost' is no program of programs.list" <<<"$out" || fail "the refusal does not name ghost: $out"

[ $status -ne 0 ] || echo "ok: the shell include, the C++ header and the JSON give back every text"
exit $status
