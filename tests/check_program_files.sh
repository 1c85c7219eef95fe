#!/usr/bin/env bash
# The list's one reader writes what it read in three forms, and each gives
# back a line's texts exactly as the learner typed them, whatever they hold:
# quotes of both kinds, "$", backticks, a backslash, accents and French
# quotation marks. The shell include is sourced (tools/lib/programs.sh), the
# C++ header compiled into a small program, the JSON read back by CMake.
#
# Then a table of a teacher's and a learner's changes to the list, in a
# copy of the tree: each is read as typed, or answered before any build in
# one line naming the line and what to change, in English and in French.
# The same table asks tools/program.sh for what it must refuse, before it
# writes anything. Last, a program made, renamed and removed with it, in a
# copy of the tree in a folder named as a learner's may be: every list, the
# READMEs, its folder and its pictures follow, and nothing is half written.
#
#   check_program_files.sh
set -uo pipefail
. "$(dirname "$0")/lib/check.sh"
check_scratch program-files

# A tree with the reader, the shell library and a list of one program.
mkdir -p "$scratch/cmake" "$scratch/tools/lib" "$scratch/programs"
cp "$root/cmake/ProgramList.cmake" "$root/cmake/Messages.cmake" "$scratch/cmake/"
cp "$root/tools/lib/programs.sh" "$root/tools/lib/messages.sh" "$root/tools/lib/packages.sh" "$root/tools/lib/configure.sh" "$root/tools/lib/at_exit.sh" "$root/tools/lib/words.list" \
    "$scratch/tools/lib/"
odd='it'\''s "odd": $HOME `id` back\slash, été « ici » !'
window='Mon « jeu » "$1"'
echo "odd | windowed | primitives image | a.bmp b.bmp | $odd | Escape quits. | Try it. | a caption. | | Ça « montre ». | Échap quitte. | Essayez." \
    >"$scratch/programs/programs.list"
# Its folder, with its code, which the reader looks for and reads its
# window's title in (written as C++ writes it) and whether it loops (not:
# one picture, then it ends).
mkdir -p "$scratch/programs/odd"
c_window=${window//\\/\\\\} c_window=${c_window//\"/\\\"}
cat >"$scratch/programs/odd/main.cpp" <<CPP
int main()
{
    ALLEGRO_DISPLAY *display = al_create_display(800, 600);
    al_set_window_title(display, "$c_window");
    al_rest(5.0);
}
CPP
echo "odd | Erreur \"x\" | al_init | $odd | none" >"$scratch/programs/startup.list"

# The shell include, through the functions the commands use.
got=$(bash -c '. "$1/tools/lib/programs.sh" && program_field odd shows' _ "$scratch") || fail "programs.sh did not read the list"
[ "$got" = "$odd" ] || fail "the shell include gives '$got', not '$odd'"
got=$(bash -c '. "$1/tools/lib/programs.sh" && program_field odd window' _ "$scratch")
[ "$got" = "$window" ] || fail "the shell include gives the window '$got', not '$window'"
got=$(bash -c '. "$1/tools/lib/programs.sh" && program_field odd addons' _ "$scratch")
[ "$got" = "primitives image" ] || fail "the shell include gives the addons '$got'"
# How many, in the words of tools/lib/words.list.
got=$(bash -c '. "$1/tools/lib/programs.sh" && program_count_word' _ "$scratch")
[ "$got" = one ] || fail "the shell include counts '$got' programs, not 'one'"
generated=$scratch/build/generated
[ -f "$generated/programs.def" ] && [ -f "$generated/programs.json" ] || fail "no programs.def or programs.json in build/generated"

# The C++ rows, compiled through their header.
cat >"$scratch/print.cpp" <<'CPP'
#include "programs.h"
#include <iostream>
int main()
{
    const programs::Program &p = programs::list[0];
    std::cout << p.window << "\n" << p.error_title << "\n" << programs::steps[0].text << "\n" << p.loop << p.data << "\n";
}
CPP
if g++ -std=c++20 -I "$root/tools/lib" -I "$generated" -o "$scratch/print" "$scratch/print.cpp"; then
    got=$("$scratch/print")
    want=$(printf '%s\n%s\n%s\n%s' "$window" 'Erreur "x"' "$odd" 01)
    [ "$got" = "$want" ] || fail "programs.h with programs.def gives:
$got
not:
$want"
else
    fail "programs.h with programs.def does not compile"
fi

# The JSON, read back by CMake's own JSON parser.
cat >"$scratch/read.cmake" <<'CMAKE'
file(READ "${JSON}" json)
string(JSON shows GET "${json}" programs 0 shows)
string(JSON text GET "${json}" programs 0 startup 0 text)
string(JSON second GET "${json}" programs 0 data 1)
string(JSON loop GET "${json}" programs 0 loop)
# The typesetting and the numbers of tools/lib/words.list, for the pages.
string(JSON number GET "${json}" numbers fr 0)
string(JSON rule GET "${json}" typesetting 0 replacement)
file(WRITE "${OUT}" "${shows}\n${text}\n${second}\n${loop}\n${number}\n${rule}")
CMAKE
if cmake -DJSON="$generated/programs.json" -DOUT="$scratch/json.txt" -P "$scratch/read.cmake"; then
    got=$(cat "$scratch/json.txt")
    want=$(printf '%s\n%s\n%s\n%s\n%s\n%s' "$odd" "$odd" b.bmp OFF Un …)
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

[ "$status" -ne 0 ] || echo "ok: the shell include, the C++ header and the JSON give back every text"

# --- Every line answered, before any build ------------------------------------

# The whole tree (the reader looks for each program's folder, the configure
# step for a rule to make each data file), in which each case below makes
# one change and asks one command, under LANG=C.UTF-8 and LANG=fr_FR.UTF-8.
tree=$scratch/tree
mkdir -p "$tree"
check_copy_tree "$tree"
for file in programs/programs.list programs/startup.list README.md README.fr.md; do cp "$tree/$file" "$scratch/"; done
# The lines a case names: box_overlap's, the first with a letter outside
# ASCII (é), the one a case adds at the end.
box=$(grep -n '^box_overlap ' "$scratch/programs.list" | cut -d: -f1)
skeleton=$(grep -n '^skeleton ' "$scratch/programs.list" | cut -d: -f1)
accent=$(LC_ALL=C grep -n -m 1 '[^ -~]' "$scratch/programs.list" | cut -d: -f1)
last=$(($(wc -l <"$scratch/programs.list") + 1))
count=$(cd "$tree" && bash -c '. tools/lib/programs.sh && program_names' | wc -l)
line="| console | | | A ball. | Escape quits. | Try it. | a ball. | | Une balle. | Échap quitte. | Essayez."

# what it tries | in programs.list, the text replaced (nothing: a line added) |
# what replaces it (@line: a whole line of a ball, after its name; @latin1:
# the list saved as Latin-1) | before: "old-dates" (the list's include
# written, then the lists changed with a date of 2020, as an archive
# unpacked over a built tree keeps them), or a folder made from the
# template | the command: "list" (the names the commands read), "field P F"
# (one field, given back as typed), "configure" (CMake's configure step),
# "run P" (tools/run.sh P), "readmes" (cmake -P tools/programs.cmake),
# "program ..." (tools/program.sh ...; made before: "new:N", a program N
# made with it) | the one line it must write in English | and in French
# (ending in @more: its first line, and more lines after it). (@box, @accent, @last:
# those lines' numbers; @count: how many programs the list holds; @bar: a
# "|".)
prepare() {
    rm -rf "$tree/build" "$scratch/configured" "$tree/programs/balle"
    [ ! -d "$tree/programs/box_overlap2" ] || mv "$tree/programs/box_overlap2" "$tree/programs/box_overlap"
    listed=$(cat "$scratch/programs.list")
    cp "$scratch/startup.list" "$scratch/programs.list" "$tree/programs/"
    if [ "$before" = old-dates ]; then
        (cd "$tree" && bash -c '. tools/lib/programs.sh') >/dev/null 2>&1
    fi
    new=${new//@bar/|}
    old=${old//@bar/|}
    case $new in
    @latin1) iconv -f UTF-8 -t LATIN1 "$scratch/programs.list" >"$tree/programs/programs.list" ;;
    *)
        new=${new//@line/$line}
        if [ -z "$old" ] && [ -z "$new" ]; then
            : # (the list as it is)
        elif [ -z "$old" ]; then
            printf '%s\n%s\n' "$listed" "$new" >"$tree/programs/programs.list"
        else
            printf '%s\n' "${listed/"$old"/"$new"}" >"$tree/programs/programs.list"
        fi ;;
    esac
    case $before in
    old-dates)
        # box_overlap renamed everywhere: both lists and its folder.
        sed -i 's/^box_overlap /box_overlap2 /' "$tree/programs/startup.list"
        mv "$tree/programs/box_overlap" "$tree/programs/box_overlap2"
        touch -d 2020-01-01 "$tree/programs/programs.list" "$tree/programs/startup.list" ;;
    folder:*) cp -R "$tree/programs/template" "$tree/programs/${before#folder:}" ;;
    new:*) (cd "$tree" && LANG=C.UTF-8 tools/program.sh new "${before#new:}") >/dev/null 2>&1 ;;
    esac
}
while IFS='|' read -r what old new before how english french; do
    [ -n "$what" ] || continue
    prepare
    read -ra command <<<"$how"
    for language in en fr; do
        # (A command that writes starts again from the same tree.)
        [ "${command[0]}" != program ] || [ $language = en ] || prepare
        if [ $language = en ]; then locale=C.UTF-8 want=$english; else locale=fr_FR.UTF-8 want=$french; fi
        want=${want//@box/$box} want=${want//@skeleton/$skeleton} want=${want//@accent/$accent} want=${want//@last/$last}
        want=${want//@count/$count} want=${want//@bar/|}
        # (The include written afresh for each case, but for the one of the
        # dates, and the READMEs as they were.)
        [ "$before" = old-dates ] || rm -rf "$tree/build"
        cp "$scratch/README.md" "$scratch/README.fr.md" "$tree/"
        got=$(cd "$tree" && env -i HOME="$HOME" PATH="$PATH" LANG=$locale SCRATCH="$scratch" bash -c '
            case $1 in
            list) . tools/lib/programs.sh && program_names | tr "\n" " " ;;
            field) . tools/lib/programs.sh && program_field "$2" "$3" ;;
            configure) . tools/lib/configure.sh && cmake_quietly cmake -S . -B "$SCRATCH/configured" ;;
            run) tools/run.sh "$2" ;;
            readmes) cmake -P tools/programs.cmake ;;
            program) shift; tools/program.sh "$@" ;;
            esac' _ "${command[@]}" 2>&1)
        got=${got% }
        # "@more": the answer goes on after its first line (a list, a next step).
        if [[ $want == *@more ]]; then
            want=${want%@more} got=$(head -n 1 <<<"$got")
        fi
        if [ "${command[0]}" = field ] && [ "$got" != "$want" ]; then
            fail "$what ($locale): gives '$got', not '$want'"
        elif [ "$(wc -l <<<"$got")" -ne 1 ] || [[ $got != *"$want"* ]]; then
            fail "$what ($locale): does not say in one line '$want', but:
$got"
        else
            echo "ok $what ($locale): $got"
        fi
        if [ "$how" = configure ] && [ -n "$(find "$scratch/configured" -name '*.o' 2>/dev/null)" ]; then
            fail "$what: something was built"
        fi
    done
done <<'CASES'
an update unpacked with old dates|box_overlap |box_overlap2 |old-dates|list|box_overlap2 sprite_bounce|box_overlap2 sprite_bounce
a list saved as Latin-1||@latin1|-|list|programs.list, line @accent: the file is not UTF-8 (an older editor saved it as Latin-1 or Windows-1252): save it again as UTF-8|programs.list, ligne @accent : le fichier n'est pas en UTF-8 (un éditeur ancien l'a enregistré en Latin-1 ou Windows-1252) : enregistrez-le à nouveau en UTF-8
a lone [ in a text|Overlap of two boxes|Escape quits [or not.|-|field box_overlap shows|Escape quits [or not. by four comparisons: a 40 x 40 square follows the pointer, red while it touches the blue rectangle, green otherwise, drawn only when the pointer moves.|Escape quits [or not. by four comparisons: a 40 x 40 square follows the pointer, red while it touches the blue rectangle, green otherwise, drawn only when the pointer moves.
a lone ] in a text|Move the pointer, Escape quits. @bar Bring|Move the pointer] Escape quits. @bar Bring|-|field box_overlap controls|Move the pointer] Escape quits.|Move the pointer] Escape quits.
a \ at the end of a field|Move the pointer, Escape quits. @bar Bring|Move the pointer, Escape quits.\ @bar Bring|-|field box_overlap controls|Move the pointer, Escape quits.\|Move the pointer, Escape quits.\
a ; in a field|Move the pointer, Escape quits. @bar Bring|Move the pointer; Escape quits. @bar Bring|-|field box_overlap controls|Move the pointer; Escape quits.|Move the pointer; Escape quits.
a bar between two letters in a text|Move the pointer, Escape quits. @bar Bring|Move the pointer@barEscape quits. @bar Bring|-|field box_overlap controls|Move the pointer@barEscape quits.|Move the pointer@barEscape quits.
a data file with no rule to make it|box_overlap @bar console @bar primitives @bar @bar|box_overlap @bar console @bar primitives @bar tiles.bmp @bar|-|configure|programs.list, line @box (box_overlap): the build has no rule to make the data file tiles.bmp: put it in programs/box_overlap/, or take it out of the line's data files (the build makes these, in data/CMakeLists.txt: all_sprites.bmp).|programs.list, ligne @box (box_overlap) : la construction n'a aucune règle pour faire le fichier de données tiles.bmp : mettez-le dans programs/box_overlap/, ou retirez-le des fichiers de données de la ligne (la construction fait ceux-ci, dans data/CMakeLists.txt : all_sprites.bmp).
a program whose folder is misspelt|box_overlap |box_overlapp |-|list|programs.list, line @box (box_overlapp): there is no folder programs/box_overlapp/: rename the folder, or the name on the line, so that the two are the same (these folders under programs/ have no line: box_overlap).|programs.list, ligne @box (box_overlapp) : il n'y a pas de dossier programs/box_overlapp/ : renommez le dossier, ou le nom sur la ligne, pour que les deux soient les mêmes (ces dossiers de programs/ n'ont pas de ligne : box_overlap).
a program whose folder is missing||balle @line|-|list|programs.list, line @last (balle): there is no folder programs/balle/: make it as a copy of programs/template/, or write on the line the name of the program's folder.|programs.list, ligne @last (balle) : il n'y a pas de dossier programs/balle/ : faites-le en copiant programs/template/, ou écrivez sur la ligne le nom du dossier du programme.
a capital|box_overlap |MaBalle |-|list|programs.list, line @box: 'MaBalle' cannot name a program (a name is lower-case letters without accents, digits and "_", and begins with a letter): 'ma_balle' would do|programs.list, ligne @box : « MaBalle » ne peut pas nommer un programme (un nom s'écrit en minuscules sans accents, chiffres et « _ », et commence par une lettre) : « ma_balle » irait
an accent|box_overlap |élan |-|list|programs.list, line @box: 'élan' cannot name a program (a name is lower-case letters without accents, digits and "_", and begins with a letter): 'elan' would do|programs.list, ligne @box : « élan » ne peut pas nommer un programme (un nom s'écrit en minuscules sans accents, chiffres et « _ », et commence par une lettre) : « elan » irait
a digit first|box_overlap |2balle |-|list|programs.list, line @box: '2balle' cannot name a program (a name is lower-case letters without accents, digits and "_", and begins with a letter): 'balle2' would do|programs.list, ligne @box : « 2balle » ne peut pas nommer un programme (un nom s'écrit en minuscules sans accents, chiffres et « _ », et commence par une lettre) : « balle2 » irait
a blank inside||ma balle @line|-|list|programs.list, line @last: 'ma balle' cannot name a program (a name is lower-case letters without accents, digits and "_", and begins with a letter): 'ma_balle' would do|programs.list, ligne @last : « ma balle » ne peut pas nommer un programme (un nom s'écrit en minuscules sans accents, chiffres et « _ », et commence par une lettre) : « ma_balle » irait
a line with no name||@line|-|list|programs.list, line @last has no name (its first field is empty): begin it with the program's name, the name of its folder under programs/.|programs.list, ligne @last n'a pas de nom (son premier champ est vide) : commencez-la par le nom du programme, celui de son dossier dans programs/.
the build's library|box_overlap |common |-|list|programs.list, line @box: 'common' cannot name a program, as the build already has a target of that name: 'my_common' would do|programs.list, ligne @box : « common » ne peut pas nommer un programme, car la construction a déjà une cible de ce nom : « my_common » irait
make's own target|box_overlap |clean |-|list|programs.list, line @box: 'clean' cannot name a program, as the build already has a target of that name: 'my_clean' would do|programs.list, ligne @box : « clean » ne peut pas nommer un programme, car la construction a déjà une cible de ce nom : « my_clean » irait
the build's everything|box_overlap |all |-|list|programs.list, line @box: 'all' cannot name a program, as the build already has a target of that name: 'my_all' would do|programs.list, ligne @box : « all » ne peut pas nommer un programme, car la construction a déjà une cible de ce nom : « my_all » irait
the sheet's tool|box_overlap |make_sprite_sheet |-|list|programs.list, line @box: 'make_sprite_sheet' cannot name a program, as the build already has a target of that name: 'my_make_sprite_sheet' would do|programs.list, ligne @box : « make_sprite_sheet » ne peut pas nommer un programme, car la construction a déjà une cible de ce nom : « my_make_sprite_sheet » irait
a test's name|box_overlap |box_overlap_test |-|list|programs.list, line @box: 'box_overlap_test' cannot name a program, as a name ending in "_test" is kept for the tests: 'box_overlap_demo' would do|programs.list, ligne @box : « box_overlap_test » ne peut pas nommer un programme, car un nom finissant par « _test » est gardé pour les tests : « box_overlap_demo » irait
an indented line|box_overlap |  box_overlap |-|list|box_overlap sprite_bounce|box_overlap sprite_bounce
fields missing||balle @bar console @bar @bar @bar A ball. @bar Escape quits. @bar Try it. @bar a ball. @bar @bar Une balle.|folder:balle|list|programs.list, line @last (balle) has 10 fields, not 12: it lacks its controls in French and what to try in French; add them at its end|programs.list, ligne @last (balle) a 10 champs, pas 12 : il lui manque ses commandes en français et quoi essayer en français ; ajoutez-les à sa fin
a folder with no line yet|||folder:balle|run balle|programs/balle/ has no line in programs/programs.list: add one (twelve fields, as "Changing a program" in README.md says) and its start-up to programs/startup.list.|programs/balle/ n'a pas de ligne dans programs/programs.list : ajoutez-en une (douze champs, comme le dit « Modifier un programme » dans README.fr.md) et son démarrage à programs/startup.list.
the READMEs as the list has them|||-|readmes|-- README.md and README.fr.md already agree with programs/programs.list (@count programs): nothing to write.|-- README.md et README.fr.md s'accordent déjà avec programs/programs.list (@count programmes) : rien à écrire.
the READMEs behind the list|Bring an edge exactly|Bring one edge exactly|-|readmes|-- Wrote README.md from programs/programs.list: the count, the table and the gallery of its @count programs.|-- README.md réécrit d'après programs/programs.list : le nombre, le tableau et la galerie de ses @count programmes.
a new program's capital|||-|program new MaBalle|'MaBalle' cannot name a program (a name is lower-case letters without accents, digits and "_", and begins with a letter): 'ma_balle' would do.|« MaBalle » ne peut pas nommer un programme (un nom s'écrit en minuscules sans accents, chiffres et « _ », et commence par une lettre) : « ma_balle » irait.
a new program's accent|||-|program new élan|'élan' cannot name a program (a name is lower-case letters without accents, digits and "_", and begins with a letter): 'elan' would do.|« élan » ne peut pas nommer un programme (un nom s'écrit en minuscules sans accents, chiffres et « _ », et commence par une lettre) : « elan » irait.
a new program's digit first|||-|program new 2balle|'2balle' cannot name a program (a name is lower-case letters without accents, digits and "_", and begins with a letter): 'balle2' would do.|« 2balle » ne peut pas nommer un programme (un nom s'écrit en minuscules sans accents, chiffres et « _ », et commence par une lettre) : « balle2 » irait.
a new program named as the build's library|||-|program new common|'common' cannot name a program, as the build already has a target of that name: 'my_common' would do.|« common » ne peut pas nommer un programme, car la construction a déjà une cible de ce nom : « my_common » irait.
a new program named as a test|||-|program new balle_test|'balle_test' cannot name a program, as a name ending in "_test" is kept for the tests: 'balle_demo' would do.|« balle_test » ne peut pas nommer un programme, car un nom finissant par « _test » est gardé pour les tests : « balle_demo » irait.
a new program's wrong addon|||-|program new balle fnt|balle names the addon 'fnt', which is none of the addons. Name them separated by blanks, from:@more|balle nomme le module « fnt », qui n'est aucun des modules. Nommez-les séparés par des espaces, parmi :@more
a new program named as a listed one|||-|program new box_overlap|There is a program named box_overlap already (line @box of programs/programs.list): choose another name.|Il y a déjà un programme nommé box_overlap (ligne @box de programs/programs.list) : choisissez un autre nom.
a new program over a folder of the learner's|||folder:balle|program new balle|programs/balle/ exists already, with no line in programs/programs.list: choose another name, or move that folder away first.|programs/balle/ existe déjà, sans ligne dans programs/programs.list : choisissez un autre nom, ou déplacez d'abord ce dossier.
a new program|||-|program new balle font|Made balle: programs/balle/ from the template, its line in programs/programs.list and its start-up in programs/startup.list; the READMEs list it.@more|balle est fait : programs/balle/ d'après le modèle, sa ligne dans programs/programs.list et son démarrage dans programs/startup.list ; les README le listent.@more
a rename to a capital|||new:balle|program rename balle MaBalle|'MaBalle' cannot name a program (a name is lower-case letters without accents, digits and "_", and begins with a letter): 'ma_balle' would do.|« MaBalle » ne peut pas nommer un programme (un nom s'écrit en minuscules sans accents, chiffres et « _ », et commence par une lettre) : « ma_balle » irait.
a rename onto a listed program|||new:balle|program rename balle skeleton|There is a program named skeleton already (line @skeleton of programs/programs.list): choose another name.|Il y a déjà un programme nommé skeleton (ligne @skeleton de programs/programs.list) : choisissez un autre nom.
a lesson renamed|||-|program rename sprite_bounce balle|sprite_bounce is one of the lessons, with tests of its own (tests/sprite_bounce_test.cpp): tools/program.sh renames and removes only programs of your own.|sprite_bounce est une des leçons, avec ses propres tests (tests/sprite_bounce_test.cpp) : tools/program.sh ne renomme et ne retire que vos propres programmes.
a lesson removed|||-|program remove box_overlap|box_overlap is one of the lessons, with tests of its own (tests/box_overlap_test.cpp): tools/program.sh renames and removes only programs of your own.|box_overlap est une des leçons, avec ses propres tests (tests/box_overlap_test.cpp) : tools/program.sh ne renomme et ne retire que vos propres programmes.
a program removed|||new:balle|program remove balle|Removed balle from programs/programs.list, programs/startup.list and the READMEs; its folder and its pictures are kept in build/removed/balle/ (delete it when you no longer need them).|balle est retiré de programs/programs.list, programs/startup.list et des README ; son dossier et ses images sont gardés dans build/removed/balle/ (effacez-le quand vous n'en avez plus besoin).
CASES

# --- A build that fails: its last line names the first error ----------------

# A program made with tools/program.sh, given a learner's mistake, built by
# tools/run.sh in each language: the compiler's or the linker's own lines
# stay above, and the last line names the first error, its file from the
# project's top, and the README's section. (@line: the line of the case's
# mistake; a quote is the compiler's or the linker's own: ' ` ‘ ’ by the locale.)
rm -rf "$tree/build" "$tree/programs/balle"
cp "$scratch/startup.list" "$scratch/programs.list" "$tree/programs/"
(cd "$tree" && LANG=C.UTF-8 tools/program.sh new balle) >/dev/null 2>&1 || fail "tools/program.sh new balle failed"
cp "$tree/programs/balle/main.cpp" "$scratch/balle.cpp"
# what it tries | the mistake, as sed makes it | the line it is on | the last
# line in English | and in French
while IFS='|' read -r what mistake at english french; do
    [ -n "$what" ] || continue
    sed "$mistake" "$scratch/balle.cpp" >"$tree/programs/balle/main.cpp"
    line=$(grep -n -m 1 -e "$at" "$tree/programs/balle/main.cpp" | cut -d: -f1)
    for language in en fr; do
        if [ $language = en ]; then locale=C.UTF-8 want=$english; else locale=fr_FR.UTF-8 want=$french; fi
        want=${want//@line/$line}
        got=$(cd "$tree" && env -i HOME="$HOME" PATH="$PATH" LANG=$locale tools/run.sh balle 2>&1) && fail "$what: the build did not fail"
        # shellcheck disable=SC2053 # the wanted line is a pattern, on purpose
        if [[ $(tail -n 1 <<<"$got") != $want ]]; then
            fail "$what ($locale): does not end with '$want', but:
$(tail -n 5 <<<"$got")"
        elif ! head -n -1 <<<"$got" | grep -qE "main\.cpp:$line(:[0-9]+)?: .*(error|undefined reference)"; then
            fail "$what ($locale): the compiler's own line is not above the last one:
$got"
        else
            echo "ok $what ($locale): $(tail -n 1 <<<"$got")"
        fi
    done
done <<'CASES'
a ; forgotten|s/^        al_flip_display();$/        al_flip_display()/|al_flip_display()$|The build failed; its first error is at programs/balle/main.cpp:@line:26: expected ?;? before ?if?. See "If the build fails" in README.md.|La construction a échoué ; sa première erreur est en programs/balle/main.cpp:@line:26 : expected ?;? before ?if?. Voir « Si la construction échoue » dans README.fr.md.
a routine declared, called, never written|s/^int main(/void draw_ball();\n\n&/; s/^        al_flip_display();$/        draw_ball();\n&/|^        draw_ball();|The build failed; its first error is at programs/balle/main.cpp:@line: undefined reference to ?draw_ball()?. See "If the build fails" in README.md.|La construction a échoué ; sa première erreur est en programs/balle/main.cpp:@line : undefined reference to ?draw_ball()?. Voir « Si la construction échoue » dans README.fr.md.
CASES

# A data file of the program's own, in its folder and named on its line,
# is copied next to the program, where tools/run.sh starts it.
cp "$scratch/balle.cpp" "$tree/programs/balle/main.cpp"
echo "Bonjour !" >"$tree/programs/balle/words.txt"
sed -i 's/^\(balle *|[^|]*|[^|]*|\)[^|]*|/\1 words.txt |/' "$tree/programs/programs.list"
got=$(cd "$tree" && env -i HOME="$HOME" PATH="$PATH" LANG=C.UTF-8 tools/run.sh balle 2>&1)
if cmp -s "$tree/programs/balle/words.txt" "$tree/build/run/bin/words.txt"; then
    echo "ok: balle's own words.txt is copied next to it"
else
    fail "balle's own words.txt is not copied next to it:
$got"
fi

# --- A program of one's own: made, renamed and removed -----------------------

# tools/program.sh in a folder named as a learner's may be (blanks, an
# apostrophe, an accent), in English: after each command every file that
# names the program says the same, and after the last the lists and the
# READMEs are as they were.
home="$scratch/Cours d'info/Projet n°1 (copie)"
mkdir -p "$home"
rm -rf "$tree/build" "$tree/programs/balle"
cp "$scratch/startup.list" "$scratch/programs.list" "$tree/programs/"
cp "$scratch/README.md" "$scratch/README.fr.md" "$tree/"
cp -R "$tree/." "$home/"
in_home() { (cd "$home" && env -i HOME="$HOME" PATH="$PATH" LANG="${language_of_home:-C.UTF-8}" "$@" 2>&1); }
names_in_home() { in_home bash -c '. tools/lib/programs.sh && program_names' | tr '\n' ' '; }
same_as_before() { # <what was done>
    local file
    for file in programs/programs.list programs/startup.list README.md README.fr.md; do
        cmp -s "$home/$file" "$scratch/${file##*/}" || fail "$1 changed $file"
    done
}

# A command that fails half-way (here the template is missing, so its copy
# fails) leaves every file as it was, and no scratch file behind.
mv "$home/programs/template" "$scratch/template.away"
in_home tools/program.sh new balle >/dev/null && fail "tools/program.sh new balle succeeded without the template"
mv "$scratch/template.away" "$home/programs/template"
same_as_before "a failed tools/program.sh new"
left=$(find "$home/programs" -mindepth 1 -maxdepth 1 -name '.*')
[ -z "$left" ] && [ ! -e "$home/programs/balle" ] || fail "a failed tools/program.sh new left: $left $(ls -d "$home/programs/balle" 2>/dev/null)"

# new: its folder, its line with the font addon and its texts to write, the
# template's three steps, its rows; the completeness check names the texts.
out=$(in_home tools/program.sh new balle font) || fail "tools/program.sh new balle font failed: $out"
row=$((count + 1))
[[ " $(names_in_home)" == *" balle " ]] || fail "the list does not end with balle: $(names_in_home)"
[ "$(in_home bash -c '. tools/lib/programs.sh && program_field balle addons')" = font ] || fail "balle's addons are not font"
[ "$(in_home bash -c '. tools/lib/programs.sh && program_field balle shows')" = "(to write)" ] || fail "balle's text is not left to write"
[ "$(in_home bash -c '. tools/lib/programs.sh && program_field balle try_fr')" = "(à écrire)" ] || fail "balle's French text is not left to write"
[ "$(grep -c '^balle  *| ERREUR | al_' "$home/programs/startup.list")" -eq 3 ] || fail "balle has not the template's three start-up lines"
[ "$(head -n 1 "$home/programs/balle/main.cpp")" = "// balle: one line on the technique this program shows." ] ||
    fail "balle's main.cpp does not begin with its name: $(head -n 1 "$home/programs/balle/main.cpp")"
for readme in README.md README.fr.md; do
    grep -qF "| $row | \`balle\` (console) | [\`programs/balle/main.cpp\`]" "$home/$readme" || fail "$readme has no row $row for balle"
done
for case in "C.UTF-8|balle: its line in programs.list (line $last) still has what it shows, its controls, what to try, the gallery's caption, what it shows in French, its controls in French and what to try in French to write, in place of '(to write)' and '(à écrire)'" \
            "fr_FR.UTF-8|balle : sa ligne de programs.list (ligne $last) a encore ce qu'il montre, ses commandes, quoi essayer, la légende de la galerie, ce qu'il montre en français, ses commandes en français et quoi essayer en français à écrire, à la place de « (to write) » et « (à écrire) »"; do
    got=$(language_of_home=${case%%|*} in_home bash -c '. tools/lib/configure.sh && cmake_quietly cmake -DCHECK=ON -P tools/programs.cmake')
    grep -qxF -- "${case#*|}" <<<"$got" || fail "the completeness check (${case%%|*}) does not say '${case#*|}', but:
$got"
done

# rename: the folder, both lists, the first comment line, the pictures, the rows.
touch "$home/docs/balle.png" "$home/docs/balle_error.png"
out=$(in_home tools/program.sh rename balle rebond) || fail "tools/program.sh rename balle rebond failed: $out"
[[ " $(names_in_home)" == *" rebond " && " $(names_in_home)" != *" balle "* ]] || fail "the list after the rename: $(names_in_home)"
[ -d "$home/programs/rebond" ] && [ ! -e "$home/programs/balle" ] || fail "programs/balle/ was not renamed programs/rebond/"
[ "$(grep -c '^rebond  *| ERREUR | al_' "$home/programs/startup.list")" -eq 3 ] && ! grep -q '^balle ' "$home/programs/startup.list" ||
    fail "startup.list's lines were not renamed"
[ "$(head -n 1 "$home/programs/rebond/main.cpp")" = "// rebond: one line on the technique this program shows." ] || fail "the first comment line was not renamed"
[ -e "$home/docs/rebond.png" ] && [ -e "$home/docs/rebond_error.png" ] && [ ! -e "$home/docs/balle.png" ] || fail "the pictures were not renamed"
for readme in README.md README.fr.md; do
    grep -qF "| $row | \`rebond\` (console) |" "$home/$readme" && ! grep -qF '`balle`' "$home/$readme" ||
        fail "$readme's rows were not renamed"
done

# remove: everything as before, its folder and pictures kept in build/removed/.
out=$(in_home tools/program.sh remove rebond) || fail "tools/program.sh remove rebond failed: $out"
same_as_before "new, rename and remove"
[ ! -e "$home/programs/rebond" ] && [ -f "$home/build/removed/rebond/main.cpp" ] || fail "programs/rebond/ is not kept in build/removed/"
[ -e "$home/build/removed/rebond/docs/rebond.png" ] && [ ! -e "$home/docs/rebond.png" ] || fail "rebond's pictures are not kept in build/removed/"
[ "$status" -ne 0 ] || echo "ok: a program made, renamed and removed with tools/program.sh"
exit "$status"
