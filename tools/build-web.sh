#!/usr/bin/env bash
# Builds the listed programs for a web browser with Emscripten, unchanged,
# on the library's SDL2 port: SDL2 and Allegro built from their source
# archives for the browser, then the programs against them. Leaves in
# build/web/ one page per program (its canvas, a panel with its standard
# output and standard error, the message box and the text log drawn by the
# page) and index.html, the lessons' table; the folder can go on any static
# web server.
#
#   tools/build-web.sh [allegro source archive] [SDL2 source archive]
#                      (defaults: $ALLEGRO_SOURCE and $SDL_SOURCE)
#   tools/build-web.sh --assertions ...
#                      the same programs linked with Emscripten's runtime
#                      checks (-sASSERTIONS=1), as a debug build has them,
#                      in build/web-assertions/ (the tests run it too: a
#                      program that pauses where the runtime cannot is
#                      stopped there with the reason, not silently); built
#                      in a folder of its own on the same SDL2 and Allegro
#                      builds as the pages, so that neither build undoes
#                      the other's links
#
# An archive named without a folder is looked for where the command is
# started, then in the project's top folder. Every package it needs (the
# build's, Emscripten, node and npm) is asked for at once, before anything
# is built.
set -euo pipefail
. "$(dirname "$0")/lib/command.sh"
. "$root/tools/lib/at_exit.sh"
command_start usage_web "$@"
assertions=OFF
out="$root/build/web"
if [ "${1:-}" = --assertions ]; then
    assertions=ON
    out="$root/build/web-assertions"
    shift
fi
# "--" ends the options: what follows are the archives, whatever their names.
if [ "${1:-}" = -- ]; then
    shift
else
    for argument in "$@"; do
        case $argument in -*) usage_error unknown_option "$argument" ;; esac
    done
fi
[ $# -le 2 ] || usage_error two_archives_at_most "$*"
allegro=${1:-${ALLEGRO_SOURCE:-}}
sdl=${2:-${SDL_SOURCE:-}}
[ -n "$allegro" ] && [ -n "$sdl" ] || usage_error name_two_archives
# Not where the command was started: perhaps in the top folder, where the
# README says to put them.
case $allegro in */*) ;; *) [ -e "$allegro" ] || [ ! -e "$root/$allegro" ] || allegro=$root/$allegro ;; esac
case $sdl in */*) ;; *) [ -e "$sdl" ] || [ ! -e "$root/$sdl" ] || sdl=$root/$sdl ;; esac
[ -e "$allegro" ] || usage_error no_allegro_archive "$allegro" "$root"
[ -e "$sdl" ] || usage_error no_sdl_archive "$sdl" "$root"
# Before anything is built: an archive tar can read (an Allegro source
# folder is taken too, as CMake builds from one).
for archive in "$allegro" "$sdl"; do
    if [ -d "$archive" ]; then
        [ "$archive" = "$allegro" ] && [ -f "$archive/CMakeLists.txt" ] && continue
        say edges_folder_not_archive "$archive"
        exit 2
    fi
    tar -tzf "$archive" >/dev/null 2>&1 || { say edges_not_archive "$archive"; exit 2; }
done
allegro=$(realpath "$allegro")
sdl=$(realpath "$sdl")
# Everything at once, before anything is built: without root, one line to
# type instead of one after each step.
npm_packages=()
command -v npm >/dev/null || npm_packages=(nodejs npm)
need_packages --for for_build "${build_packages[@]}" --no-recommends --for for_web "${web_packages[@]}" \
    --no-recommends --for for_web_pages "${npm_packages[@]}"
# The list's reader after them: it needs CMake.
. "$root/tools/lib/programs.sh"

# Debian's Emscripten runs its tools with the machine's node, which may not
# search Debian's own node modules (NodeSource's does not).
export NODE_PATH=/usr/share/nodejs
toolchain=$(dirname "$(readlink -f "$(command -v emcc)")")/cmake/Modules/Platform/Emscripten.cmake
[ -f "$toolchain" ] || toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
work="$root/build/web-build"
cores=$(nproc)

# The tools the pages need, from npm, before the long builds, so that a
# failure to fetch them comes at once: highlight.js colours each lesson's
# code when the pages are written, the Closure compiler shortens the
# programs' scripts when they are linked.
modules="$work/page-tools"
mkdir -p "$modules"
if ! cmp -s "$root/common/web/package.json" "$modules/package.json" || [ ! -d "$modules/node_modules/highlight.js" ]; then
    cp "$root/common/web/package.json" "$modules/package.json"
    run_child env -C "$modules" npm install --no-audit --no-fund --loglevel=error >"$work/npm.log" 2>&1 ||
        { cat "$work/npm.log" >&2; say npm_failed "$work/npm.log"; exit 1; }
fi

# The sheet tool runs during the build, so it is built for this machine.
configure_build "$root/build/run" -DCMAKE_BUILD_TYPE=RelWithDebInfo
build_in "$root/build/run" --target make_sprite_sheet -j "$cores" >/dev/null

# SDL2 for the browser is built by the configure step below, once per
# archive (cmake/SdlFromSource.cmake), as Allegro is.

export EM_CLOSURE_COMPILER="$modules/node_modules/.bin/google-closure-compiler"

# SDL2 and Allegro (built from their source by the configure step) and the programs,
# these for size too (MinSizeRel: -Os, for the link's optimiser as well).
# The runtime checks' build has a folder of its own, and uses the pages'
# SDL2 and Allegro (building them there first if they are not yet built):
# only its links differ, and each build keeps its own.
programs="$work/programs"
shared=()
targets=()
if [ $assertions = ON ]; then
    programs="$work/assertions"
    shared=("-DLESSONS_SOURCE_BUILDS=$work/programs")
    # Only the programs that have pages (not the template of a new one).
    for name in $(program_names); do
        targets+=(--target "$name")
    done
fi
log="$programs-build.log"
configure_build "$programs" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_USER_MAKE_RULES_OVERRIDE="$root/cmake/no-response-files.cmake" \
    -DLESSONS_WERROR=ON "-DLESSONS_ALLEGRO_SOURCE=$allegro" "-DLESSONS_SDL_SOURCE=$sdl" \
    "-DLESSONS_SHEET_TOOL=$root/build/run/bin/make_sprite_sheet" -DLESSONS_WEB_CLOSURE=ON \
    "-DLESSONS_WEB_ASSERTIONS=$assertions" "${shared[@]}"
build_in "$programs" "${targets[@]}" -j "$cores" >"$log" 2>&1 ||
    { grep -E "error|Error" "$log" | head -30; say web_build_failed "$log"; exit 1; }

# The pages, in English and French, with each lesson's code highlighted.
rm -rf "$out"
mkdir -p "$out"
for name in $(program_names); do
    for file in "$name.js" "$name.wasm" "$name.data"; do
        [ -f "$programs/bin/$file" ] && cp "$programs/bin/$file" "$out/"
    done
    # Its data files too, as the build made them, for the learner to
    # download (sprite_bounce's page offers its sheet to start from); the
    # program itself reads them from its .data package.
    for file in $(program_field "$name" data); do
        cp "$programs/bin/$file" "$out/"
    done
done
# The list as tools/lib/programs.sh had its reader write it.
run_child node "$root/common/web/make_pages.mjs" "$root" "$out" "$modules/node_modules" "$root/build/generated/programs.json"

# What each page weighs: its script and its wasm (and its data), as they
# are and compressed as a web server would send them.
message weights
printf '  %-16s %10s %14s\n' "$(message weight_page)" "$(message weight_bytes)" "$(message weight_packed)"
for name in $(program_names); do
    files=()
    for file in "$name.js" "$name.wasm" "$name.data"; do
        [ -f "$out/$file" ] && files+=("$out/$file")
    done
    bytes=$(cat "${files[@]}" | wc -c)
    packed=0
    for file in "${files[@]}"; do
        packed=$((packed + $(gzip -9 -c "$file" | wc -c)))
    done
    printf '  %-16s %10d %14d\n' "$name" "$bytes" "$packed"
done
message web_done "$out" "$out"
