#!/usr/bin/env bash
# Every command of the README answers arguments it does not take (an unknown
# option, a missing value, a word too many) with what is wrong and its usage
# on standard error, and status 2, before it installs or builds anything.
#
# And every command speaks the learner's language: under a French locale
# (LANG, LC_ALL, LC_MESSAGES or LANGUAGE) each line it writes is one of the
# French lines of tools/lib/messages.sh, under C.UTF-8 or no locale at all
# one of the English ones. That is checked over the refusals below, and over
# the answers of the second table: help, an unknown program, a missing
# archive, the line that asks for root, a folder CMake cannot build in.
# A message that sends the reader to a README names a section that the
# README of its own language has.
#
#   check_commands.sh
set -uo pipefail
. "$(dirname "$0")/lib/check.sh"
# The archives the commands would otherwise take from the environment.
unset ALLEGRO_SOURCE SDL_SOURCE
. "$root/tools/lib/messages.sh"
. "$root/tools/lib/programs.sh"
check_scratch commands-test

# --- Each line in one language ---------------------------------------------

# Every line of every message of one language's table, as an anchored
# regular expression, its %s and %d standing for any text, one a line. A
# line with no letter of its own ("%s") would match anything and is left
# out. Besides: the names the commands list after "no program named" (data,
# in no language), and bash's own word on a locale this machine lacks.
lines_of() { # en or fr
    local -n table=$1
    local key name
    for key in "${!table[@]}"; do
        printf '%s\n' "${table[$key]//\\n/$'\n'}"
    done | grep '[[:alpha:]]' | sed -e 's/[[\.*^$+?(){}|]/\\&/g' -e 's/%[sd]/.*/g' -e 's/%%/%/g' \
        -e 's/^/^/' -e 's/$/$/' | sort -u
    for name in $(program_names); do
        echo "^  $name\$"
    done
    echo "warning: setlocale: "
}
lines_of en >"$scratch/en.lines"
lines_of fr >"$scratch/fr.lines"

# Prints each line of $2 (said by command $1) that is not in language $3.
foreign_lines() {
    local command=$1 text=$2 language=$3 prefix line
    # A refusal begins with the command's name, as usage_error says it.
    if [ "$language" = fr ]; then
        prefix=$(LANG=fr_FR.UTF-8 message command_says "$(basename "$command")" "" 2>/dev/null)
    else
        prefix=$(message command_says "$(basename "$command")" "" 2>/dev/null)
    fi
    while IFS= read -r line; do
        [ -z "$prefix" ] || line=${line#"$prefix"}
        [ -z "$line" ] || printf '%s\n' "$line"
    done <<<"$text" | grep -vE -f "$scratch/$language.lines"
}

# The locales tried: each case runs under the first of each language, and
# under one of the others, a different one from case to case ("-": none).
french_locales=("LANG=fr_FR.UTF-8" "LC_ALL=fr_FR.UTF-8 LANG=C.UTF-8"
                "LC_MESSAGES=fr_CA.UTF-8 LANG=en_US.UTF-8" "LANGUAGE=fr:en LANG=en_GB.UTF-8")
english_locales=("LANG=C.UTF-8" "LANGUAGE=fr:en LC_ALL=C" "-")
cases=0

# run_in <locale words, or -> <how> <command> <arguments...>: the command's
# standard output and standard error together, then a line "status N".
run_in() {
    local locale=$1 how=$2 command=$3
    shift 3
    local settings=()
    [ "$locale" = - ] || read -ra settings <<<"$locale"
    local path=$PATH cwd=$root tree=$root
    case $how in
    no-root) path=$scratch/no-root ;;
    no-apt) path=$scratch/no-apt ;;
    no-cmake) path=$scratch/no-cmake ;;
    here) cwd=$scratch/empty tree=$scratch/bare ;;
    quote) tree=$quoted ;;
    top) tree=$scratch/top cwd=$scratch/empty path=$scratch/no-root ;;
    own) tree=$scratch/own path=$scratch/no-root ;;
    esac
    (cd "$cwd" && env -i HOME="$HOME" PATH="$path" "${settings[@]}" "$tree/$command" "$@" 2>&1)
    echo "status $?"
}

# check_languages <how> <command> <arguments...>: under the locales above,
# the same status, and every line in the locale's language.
check_languages() {
    local how=$1 command=$2 locale out first="" said language failed=0
    shift 2
    cases=$((cases + 1))
    local tried=("fr ${french_locales[0]}" "fr ${french_locales[1 + cases % 3]}"
                 "en ${english_locales[0]}" "en ${english_locales[1 + cases % 2]}")
    for locale in "${tried[@]}"; do
        language=${locale%% *} locale=${locale#* }
        out=$(run_in "$locale" "$how" "$command" "$@")
        said=$(sed '$d' <<<"$out")
        [ -n "$first" ] || first=${out##*$'\n'}
        if [ "${out##*$'\n'}" != "$first" ]; then
            echo "FAIL: $command $* under $locale: ${out##*$'\n'}, not $first as under the other locales"
            failed=1
        fi
        if [ -z "$said" ]; then
            echo "FAIL: $command $* under $locale: said nothing"
            failed=1
        fi
        foreign=$(foreign_lines "$command" "$said" "$language")
        if [ -n "$foreign" ]; then
            echo "FAIL: $command $* under $locale: lines not in $language:"
            sed 's/^/    /' <<<"$foreign"
            failed=1
        fi
    done
    if [ $failed -eq 0 ]; then
        echo "ok in both languages: $command $* ($how): $first"
    else
        status=1
    fi
}

# --- What the second table's cases need --------------------------------------

mkdir -p "$scratch/empty"
# A machine on which every package is missing and the user is not root, with
# no sudo: need_packages can only print the line to type. Made of the
# system's commands, less sudo, and two stand-ins.
fake_machine() { # <folder> [command left out ...]
    local dir=$1 file
    local -A seen=()
    local links=()
    shift
    mkdir -p "$dir"
    # One link a name, the first found; made by one ln (thousands of them).
    for file in /usr/bin/* /usr/sbin/* /bin/* /sbin/*; do
        case " sudo id dpkg-query $* " in *" ${file##*/} "*) continue ;; esac
        [ -z "${seen[${file##*/}]:-}" ] || continue
        seen[${file##*/}]=1
        links+=("$file")
    done
    ln -s -t "$dir" -- "${links[@]}"
    printf '#!/bin/sh\n[ "$1" = -u ] && { echo 1000; exit 0; }\nexec /usr/bin/id "$@"\n' >"$dir/id"
    printf '#!/bin/sh\nexit 1\n' >"$dir/dpkg-query"
    chmod +x "$dir/id" "$dir/dpkg-query"
}
fake_machine "$scratch/no-root" npm
fake_machine "$scratch/no-apt" npm apt-get
fake_machine "$scratch/no-cmake" npm cmake
# Archives that exist, for the commands that go on to install.
# (Empty, but archives: the commands check that tar can read them.)
tar -czf "$scratch/allegro-5.2.11.3.tar.gz" -T /dev/null
tar -czf "$scratch/SDL2-2.30.12.tar.gz" -T /dev/null
# The commands, the list and its reader (which the commands run) in a
# folder of their own, with nothing else in its top folder: what lies in
# the tree's own (the web build's archives, as the README says to put them)
# changes no answer, and no command builds anything there.
commands_tree() { # <folder>
    # (The programs with their list, and its reader, which the commands run:
    # it checks that each listed program has its folder.)
    mkdir -p "$1"
    cp -R "$root/tools" "$root/cmake" "$root/programs" "$1/"
}
commands_tree "$scratch/bare"
# The commands in a folder whose path holds a double quote.
quoted=$scratch/'Jeux "2D"'
commands_tree "$quoted"
# The commands with the two archives in their top folder, as the README says.
commands_tree "$scratch/top"
tar -czf "$scratch/top/allegro-5.2.11.3.tar.gz" -T /dev/null
tar -czf "$scratch/top/SDL2-2.30.12.tar.gz" -T /dev/null

# --- The refusals ----------------------------------------------------------

# command | arguments | what the first line must say (in English)
while IFS='|' read -r command arguments says; do
    [ -n "$command" ] || continue
    read -ra words <<<"$arguments"
    err=$("$root/$command" "${words[@]}" 2>&1 >/dev/null)
    code=$?
    first=$(head -n 1 <<<"$err")
    if [ $code -ne 2 ] || [[ $first != *"$says"* ]] || ! grep -q "^usage: $command" <<<"$err"; then
        echo "FAIL: $command $arguments: status $code, said:"
        echo "$err" | sed 's/^/    /'
        status=1
    else
        echo "ok $command $arguments: $first"
    fi
    check_languages plain "$command" "${words[@]}"
done <<'CASES'
tools/test.sh|--fsat|unknown option '--fsat'
tools/test.sh|--fast extra|unexpected argument 'extra'
tools/test.sh|-- --fast|unexpected argument '--fast'
tools/run.sh|skeleton extra|one program at a time
tools/run.sh|--fast|unknown option '--fast'
tools/gallery.sh|--out|--out needs a value
tools/gallery.sh|--binary|--binary needs a value
tools/gallery.sh|--outt docs|unknown option '--outt'
tools/build-web.sh|a.tar.gz|name an Allegro and an SDL2 source archive
tools/build-web.sh|a b c|two archives at most
tools/build-web.sh|--help-me|unknown option
tools/build-windows.sh|/no/such/allegro.tar.gz|no such archive
tools/build-windows.sh|a b|one archive
bench/bench.sh|--only|--only needs a part
bench/bench.sh|--only everything|no part named 'everything'
bench/bench.sh|--quik|unknown option '--quik'
bench/loop.sh|--runs|--runs needs a number of runs
bench/loop.sh|--runs x|--runs needs a number of runs, not 'x'
bench/loop.sh|--quik|unknown option '--quik'
tools/program.sh|frobnicate balle|unknown command 'frobnicate': new, rename or remove
tools/program.sh|new|new needs a program's name
tools/program.sh|rename balle|rename needs the program's name and its new one
tools/program.sh|new balle --force|unknown option '--force'
tools/program.sh|remove balle extra|unexpected argument 'extra'
bench/web/bench.sh|--runs|--runs needs a number of runs
bench/web/bench.sh|--runs 0 a b|--runs needs a number of runs, not '0'
bench/web/bench.sh|--quik|unknown option '--quik'
bench/web/bench.sh|a b c|two archives at most
CASES

# --- The other answers, in both languages ------------------------------------

# how | command | arguments
#   plain    from the top folder          here    from an empty folder, the
#                                                 top folder holding nothing
#                                                 but the commands and the list
#   no-root  no root, no sudo, nothing installed (the line to type as root)
#   no-apt   the same without apt-get     quote   the commands in a folder
#                                                 whose path holds a '"'
while IFS='|' read -r how command arguments; do
    [ -n "$how" ] || continue
    read -ra words <<<"${arguments//@/$scratch}"
    check_languages "$how" "$command" "${words[@]}"
done <<'CASES'
plain|tools/run.sh|--help
plain|tools/program.sh|--help
plain|tools/gallery.sh|--help
plain|tools/build-web.sh|--help
plain|tools/build-windows.sh|--help
plain|bench/bench.sh|--help
plain|bench/loop.sh|--help
plain|bench/web/bench.sh|--help
plain|tools/run.sh|nope
plain|tools/gallery.sh|nope
plain|tools/program.sh|remove nope
plain|tests/web/run.sh|nope
here|tools/build-web.sh|allegro-5.2.11.3.tar.gz SDL2-2.30.12.tar.gz
here|tools/build-web.sh|@/allegro-5.2.11.3.tar.gz SDL2-2.30.12.tar.gz
here|tools/build-windows.sh|allegro-5.2.11.3.tar.gz
no-root|tools/run.sh|skeleton
no-root|tools/gallery.sh|
no-root|tools/build-web.sh|@/allegro-5.2.11.3.tar.gz @/SDL2-2.30.12.tar.gz
no-root|tools/build-windows.sh|@/allegro-5.2.11.3.tar.gz
no-root|bench/bench.sh|
no-apt|tools/run.sh|skeleton
quote|tools/run.sh|skeleton
quote|tools/program.sh|new balle
CASES

# --- What some answers say --------------------------------------------------

#   top   the archives in the top folder, started from an empty one, no root
# how | command | arguments | status | what the English answer must hold
while IFS='|' read -r how command arguments code says; do
    [ -n "$how" ] || continue
    read -ra words <<<"${arguments//@/$scratch}"
    out=$(run_in LANG=C.UTF-8 "$how" "$command" "${words[@]}")
    if [ "${out##*$'\n'}" != "status $code" ] || [[ $out != *"$says"* ]]; then
        echo "FAIL: $command $arguments ($how): not status $code with \"$says\":"
        sed 's/^/    /' <<<"$out"
        status=1
    else
        echo "ok $command $arguments ($how): $says"
    fi
done <<'CASES'
here|tools/build-web.sh|allegro-5.2.11.3.tar.gz SDL2-2.30.12.tar.gz|2|Download allegro-5.2.11.3.tar.gz from Allegro's release page, https://github.com/liballeg/allegro5/releases
here|tools/build-web.sh|@/allegro-5.2.11.3.tar.gz SDL2-2.30.12.tar.gz|2|Download SDL2-2.30.12.tar.gz from SDL's release page, https://github.com/libsdl-org/SDL/releases
here|tools/build-windows.sh|allegro-5.2.11.3.tar.gz|2|https://github.com/liballeg/allegro5/releases (under "Assets"), and put it in the project's top folder
top|tools/build-web.sh|allegro-5.2.11.3.tar.gz SDL2-2.30.12.tar.gz|1|su -c 'apt-get update
top|tools/build-windows.sh|allegro-5.2.11.3.tar.gz|1|su -c 'apt-get update
plain|tools/run.sh|--without-sheet skeleton|2|skeleton reads no data file
CASES

# --- Asking for root once --------------------------------------------------

# Without root, a command asks once for everything it will need: one line to
# type, naming every package, and nothing built before it. On a machine
# without CMake too (no-cmake), which the list's reader needs first; the test
# command for every lane it is about to run.
#   settings: variables for the command ("-": none)
# how | command | arguments | settings | packages that line must name
while IFS='|' read -r how command arguments settings packages; do
    [ -n "$how" ] || continue
    read -ra words <<<"${arguments//@/$scratch}"
    settings=${settings//@/$scratch}
    [ "$settings" != - ] || settings=""
    out=$(run_in "LANG=C.UTF-8 $settings" "$how" "$command" "${words[@]}")
    asks=$(grep -c "su -c" <<<"$out")
    line=$(grep "su -c" <<<"$out" | head -n 1)
    missing=""
    for package in $packages; do
        [[ " ${line//\'/ } " == *" $package "* ]] || missing+=" $package"
    done
    if [ "$asks" -ne 1 ] || [ -n "$missing" ] || [ "${out##*$'\n'}" != "status 1" ]; then
        echo "FAIL: $command $arguments without root ($how): $asks su lines, not naming$missing:"
        sed 's/^/    /' <<<"$out"
        status=1
    else
        echo "ok $command $arguments without root ($how): asks once, for$packages"
    fi
done <<'CASES'
no-root|tools/build-web.sh|@/allegro-5.2.11.3.tar.gz @/SDL2-2.30.12.tar.gz|-| cmake liballegro5-dev emscripten nodejs npm
no-root|tools/build-windows.sh|@/allegro-5.2.11.3.tar.gz|-| cmake liballegro5-dev g++-mingw-w64-x86-64
no-root|tools/gallery.sh||-| cmake xvfb libgtest-dev openbox
no-root|tools/run.sh|sprite_bounce|-| cmake liballegro-image5-dev
no-root|tools/run.sh|--gdb box_overlap|-| cmake liballegro5-dev gdb
no-cmake|tools/run.sh|skeleton|-| cmake g++ liballegro5-dev liballegro-dialog5-dev
no-cmake|tools/run.sh|--gdb skeleton|-| cmake liballegro5-dev gdb
no-cmake|tools/gallery.sh||-| cmake xvfb libgtest-dev openbox
no-cmake|tools/build-windows.sh|@/allegro-5.2.11.3.tar.gz|-| cmake liballegro5-dev g++-mingw-w64-x86-64
no-cmake|tools/build-web.sh|@/allegro-5.2.11.3.tar.gz @/SDL2-2.30.12.tar.gz|-| cmake liballegro5-dev emscripten nodejs npm
no-root|tools/test.sh|--fast|-| cmake xvfb libgtest-dev xdotool openbox mutter xwayland
no-root|tools/test.sh||ALLEGRO_SOURCES=@/allegro-5.2.11.3.tar.gz SDL_SOURCE=@/SDL2-2.30.12.tar.gz| cmake xvfb openbox mutter g++-mingw-w64-x86-64 wine emscripten chromium firefox-esr webkit2gtk-driver nodejs npm
CASES

# --- Installing as root ------------------------------------------------------

# As root, the groups a command asks for are installed in one apt-get call
# for those with their recommended packages and one for those without, in
# the order they come (each call reads the package database and runs the
# triggers once), each group still named on a line of its own. A stand-in
# apt-get records its calls; nothing is installed.
fake_machine "$scratch/root-apt" npm apt-get
printf '#!/bin/sh\n[ "$1" = -u ] && { echo 0; exit 0; }\nexec /usr/bin/id "$@"\n' >"$scratch/root-apt/id"
printf '#!/bin/sh\necho "$*" >>"$APT_CALLS"\n' >"$scratch/root-apt/apt-get"
chmod +x "$scratch/root-apt/id" "$scratch/root-apt/apt-get"
# locale | the words of a group's line
while IFS='|' read -r locale words; do
    [ -n "$locale" ] || continue
    calls=$scratch/apt-calls
    rm -rf "$calls" "$scratch/apt-tree"
    commands_tree "$scratch/apt-tree"
    out=$(env -i HOME="$HOME" PATH="$scratch/root-apt" APT_CALLS="$calls" LANG="$locale" bash -c '
        . "$1/tools/lib/packages.sh"
        need_packages --for for_build one two --no-recommends --for for_gallery_frames three \
            --for for_tests four --no-recommends --for for_web_tests_driver five six' - "$scratch/apt-tree" 2>&1) || true
    installs=$(grep -c "install -y" "$calls" 2>/dev/null || true)
    with=$(grep "install -y" "$calls" 2>/dev/null | grep -v -e --no-install-recommends || true)
    without=$(grep -e "install -y.*--no-install-recommends" "$calls" 2>/dev/null || true)
    lines=$(grep -c "^$words" <<<"$out" || true)
    if [ "$installs" -ne 2 ] || [[ $with != *" one two four" ]] || [[ $without != *" three five six" ]] ||
        [ "$(head -n 1 "$calls")" != "update -o DPkg::Lock::Timeout=900" ] || [ "$lines" -ne 4 ]; then
        echo "FAIL: need_packages as root ($locale): not one apt-get call with recommends and one without, each group on its line:"
        sed 's/^/    said: /' <<<"$out"
        sed 's/^/    apt-get /' "$calls" 2>/dev/null
        status=1
    else
        echo "ok need_packages as root ($locale): two apt-get calls for four groups, each group on its line"
    fi
done <<'CASES'
C.UTF-8|Installing for
fr_FR.UTF-8|Installation pour
CASES

# The groups given after --later are installed in the background, after
# the others: need_packages returns before that installation ends (the
# stand-in apt-get holds it until the command has gone on), packages_wait
# waits for it and fails when it failed (packages_wait_elsewhere too, from a
# subshell of the command, which cannot wait for it: only once it has
# ended), and packages_later_failed says so, with the end of apt-get's
# output the first time only (--again: the line alone).
fake_machine "$scratch/later-apt" npm apt-get
cp "$scratch/root-apt/id" "$scratch/later-apt/id"
cat >"$scratch/later-apt/apt-get" <<'EOF'
#!/bin/sh
echo "$*" >>"$APT_CALLS"
case "$*" in
*five*)
    # Held until the command has gone on (for 60 s at most: a command that
    # waited for it does not hang the test).
    n=0
    while [ ! -e "$APT_GO" ] && [ $n -lt 1200 ]; do sleep 0.05; n=$((n + 1)); done
    [ -e "$APT_GO" ] || echo "held" >>"$APT_CALLS"
    echo "released" >>"$APT_CALLS"
    echo "E: Unable to locate package five"
    exit 100 ;;
esac
EOF
chmod +x "$scratch/later-apt/apt-get"
# locale | the words of the failure's line
while IFS='|' read -r locale words; do
    [ -n "$locale" ] || continue
    calls=$scratch/apt-calls
    rm -rf "$calls" "$scratch/apt-go" "$scratch/apt-tree"
    commands_tree "$scratch/apt-tree"
    out=$(env -i HOME="$HOME" PATH="$scratch/later-apt" APT_CALLS="$calls" APT_GO="$scratch/apt-go" LANG="$locale" bash -c '
        . "$1/tools/lib/packages.sh"
        need_packages --for for_build one two --later --no-recommends --for for_web_tests_driver five six
        echo "gone on"
        ( packages_wait_elsewhere; echo "elsewhere: $? $(grep -c released "$APT_CALLS")" ) &
        touch "$APT_GO"
        wait $!
        packages_wait && echo "waited: installed" || echo "waited: failed"
        packages_later_failed
        packages_wait || packages_later_failed --again' - "$scratch/apt-tree" 2>&1) || true
    order=$(grep "install -y" "$calls" 2>/dev/null | sed 's/.* //' | tr '\n' ' ')
    failures=$(grep -c -F "$words" <<<"$out" || true)
    ends=$(grep -c "Unable to locate package five" <<<"$out" || true)
    if [ "$order" != "two six " ] || grep -q held "$calls" || ! grep -q "^waited: failed" <<<"$out" ||
        ! grep -q "^elsewhere: 1 1$" <<<"$out" ||
        [ "$failures" -ne 2 ] || [ "$ends" -ne 1 ]; then
        echo "FAIL: need_packages --later as root ($locale): not installed after the others, in the background, its failure said:"
        sed 's/^/    said: /' <<<"$out"
        sed 's/^/    apt-get /' "$calls" 2>/dev/null
        status=1
    else
        echo "ok need_packages --later as root ($locale): installed in the background after the others, waited for from a subshell too, its failure said with the end of apt-get's output once"
    fi
done <<'CASES'
C.UTF-8|Installing five six failed
fr_FR.UTF-8|L'installation de five six a échoué
CASES

# The Debian package of each addon the list names goes into that line too:
# here a program of the learner's that names font and ttf.
mkdir -p "$scratch/own"
cp -R "$root/tools" "$root/cmake" "$root/programs" "$root/README.md" "$root/README.fr.md" "$scratch/own/"
(cd "$scratch/own" && LANG=C.UTF-8 tools/program.sh new ma_police font ttf >/dev/null)
out=$(run_in LANG=C.UTF-8 own tools/run.sh ma_police)
line=$(grep "su -c" <<<"$out" | head -n 1)
if [[ " ${line//\'/ } " != *" liballegro-ttf5-dev "* ]] || [ "${out##*$'\n'}" != "status 1" ]; then
    echo "FAIL: tools/run.sh ma_police (font ttf) without root does not ask for liballegro-ttf5-dev:"
    sed 's/^/    /' <<<"$out"
    status=1
else
    echo "ok tools/run.sh ma_police (font ttf) without root: asks for liballegro-ttf5-dev"
fi

# --- "--", an empty name, things that are not what they should be ----------

# Things to name as arguments: a folder, and a file that is no archive.
mkdir "$scratch/a folder"
echo "not an archive" >"$scratch/notes.tar.gz"
# words_of <arguments>: the table's arguments as the array "words", split at
# blanks; '' is an empty argument, @folder and @file the two things above.
words_of() {
    local word
    words=()
    for word in $1; do
        case $word in
        "''") words+=("") ;;
        @folder) words+=("$scratch/a folder") ;;
        @file) words+=("$scratch/notes.tar.gz") ;;
        *) words+=("$word") ;;
        esac
    done
}
# What each answer must be: its status; "usage" (what is wrong, then the
# usage), "1" (one sentence) or "more" (a first line, then more); and what
# its first line must say. Nothing is built for them: build-web.sh leaves
# no folder for the archive (a build of SDL2 from it would be named after
# it; only those count, as the web build itself may be running).
# command | arguments | status | lines | what the first line must say
while IFS='|' read -r command arguments code lines says; do
    [ -n "$command" ] || continue
    words_of "$arguments"
    before=$(find "$root/build/web-build/programs/sdl" -mindepth 1 -maxdepth 1 \( -name 'notes*' -o -name 'a folder*' \) -printf '%f\n' 2>/dev/null)
    err=$("$root/$command" "${words[@]}" 2>&1 >/dev/null)
    got=$?
    after=$(find "$root/build/web-build/programs/sdl" -mindepth 1 -maxdepth 1 \( -name 'notes*' -o -name 'a folder*' \) -printf '%f\n' 2>/dev/null)
    first=$(head -n 1 <<<"$err")
    count=$(wc -l <<<"$err")
    if [ $got -ne "$code" ] || [[ $first != *"$says"* ]] || { [ "$lines" = 1 ] && [ "$count" -ne 1 ]; } ||
        { [ "$lines" = usage ] && ! grep -q "^usage: $command" <<<"$err"; }; then
        echo "FAIL: $command $arguments: status $got, said:"
        echo "$err" | head -n 8 | sed 's/^/    /'
        status=1
    elif [ "$before" != "$after" ]; then
        echo "FAIL: $command $arguments: left build/web-build/programs/sdl/$(comm -13 <(echo "$before") <(echo "$after"))"
        status=1
    else
        echo "ok $command $arguments: $first"
    fi
done <<'CASES'
tools/run.sh|''|2|usage|a program's name cannot be empty
tools/run.sh|-- ''|2|usage|a program's name cannot be empty
tools/gallery.sh|box_overlap --bogus|2|usage|unknown option '--bogus'
bench/bench.sh|-- extra|2|usage|unexpected argument 'extra'
tools/build-windows.sh|-- /no/such/allegro.tar.gz|2|usage|no such archive
tools/run.sh|-- no_such_program|2|more|No program named 'no_such_program'
tools/gallery.sh|-- no_such_program|2|1|No program named 'no_such_program'
tools/gallery.sh|--binary /nonexistent sprite_bounce|2|1|No gallery program at /nonexistent
tools/build-web.sh|@folder @folder|2|1|a folder is a folder, not a source archive
tools/build-web.sh|@file @file|2|1|notes.tar.gz is not a source archive
tools/build-web.sh|-- @file @file|2|1|notes.tar.gz is not a source archive
CASES

# ALLEGRO_SOURCES is split at blanks: an archive whose path holds one is
# refused before any lane starts, by the word that is not a file, in the
# reader's language.
mkdir -p "$scratch/Mes jeux"
tar -czf "$scratch/Mes jeux/allegro-5.2.11.3.tar.gz" -T /dev/null
for case in "C.UTF-8|ALLEGRO_SOURCES names '$scratch/Mes'" "fr_FR.UTF-8|ALLEGRO_SOURCES nomme"; do
    err=$(env -i HOME="$HOME" PATH="$PATH" LANG="${case%%|*}" ALLEGRO_SOURCES="$scratch/Mes jeux/allegro-5.2.11.3.tar.gz" \
        "$root/tools/test.sh" 2>&1 >/dev/null)
    got=$?
    first=$(head -n 1 <<<"$err")
    if [ $got -ne 2 ] || [[ $first != *"${case#*|}"* ]] || [[ $first != *"$scratch/Mes"* ]]; then
        echo "FAIL: tools/test.sh with a blank in ALLEGRO_SOURCES, LANG=${case%%|*}: status $got, said:"
        echo "$err" | head -n 4 | sed 's/^/    /'
        status=1
    else
        echo "ok tools/test.sh with a blank in ALLEGRO_SOURCES, LANG=${case%%|*}: $first"
    fi
done

# --- The READMEs' sections the messages send the learner to -----------------
# A message that says where to read on names a section of the README in its
# own language: an English one "<heading>" in README.md, a French one
# « <titre> » dans README.fr.md, never the English guide.
nb=$'\u202f'
for language in en fr; do
    declare -n table=$language
    if [ $language = en ]; then readme=README.md; else readme=README.fr.md; fi
    for key in "${!table[@]}"; do
        if [ $language = en ]; then
            sends=$(grep -oE '"[^"]*" in README(\.fr)?\.md' <<<"${table[$key]}")
        else
            sends=$(grep -oE "«${nb}[^»]*${nb}» dans README(\.fr)?\.md" <<<"${table[$key]}")
        fi
        while IFS= read -r send; do
            [ -n "$send" ] || continue
            file=${send##* } section=${send% * *}
            section=${section#?} section=${section#"$nb"} section=${section%?} section=${section%"$nb"}
            if [ "$file" != "$readme" ]; then
                echo "FAIL: ${language}[$key] sends the reader to $file, not $readme: $send"
                status=1
            elif ! grep -qxE "#{2,3} $(sed 's/[][\.*^$+?(){}|]/\\&/g' <<<"$section")" "$root/$readme"; then
                echo "FAIL: ${language}[$key] names a section $readme does not have: $send"
                status=1
            else
                echo "ok ${language}[$key] sends the reader to a section of $readme: $send"
            fi
        done <<<"$sends"
    done
    unset -n table
done
exit "$status"
