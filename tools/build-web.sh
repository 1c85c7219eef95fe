#!/usr/bin/env bash
# Builds the eight programs for a web browser with Emscripten, unchanged,
# on the library's SDL2 port: SDL2 and Allegro built from their source
# archives for the browser, then the programs against them. Leaves in
# build/web/ one page per program (its canvas, a panel with its standard
# output and standard error, the message box and the text log drawn by the
# page) and index.html, the lessons' table; the folder can go on any static
# web server.
#
#   tools/build-web.sh [allegro source archive] [SDL2 source archive]
#                      (defaults: $ALLEGRO_SOURCE and $SDL_SOURCE)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/lib/packages.sh"
. "$root/tools/lib/configure.sh"
. "$root/tools/lib/programs.sh"
. "$root/tools/lib/at_exit.sh"
. "$root/tools/lib/usage.sh"

usage="usage: tools/build-web.sh <allegro source archive> <SDL2 source archive>
  for example allegro-5.2.11.3.tar.gz SDL2-2.30.12.tar.gz (or set ALLEGRO_SOURCE and SDL_SOURCE)"
if [ $# -gt 0 ] && help_asked "$1"; then
    echo "$usage"
    exit 0
fi
for argument in "$@"; do
    case $argument in -*) usage_error "unknown option '$argument'" ;; esac
done
[ $# -le 2 ] || usage_error "two archives at most: '$*'"
allegro=${1:-${ALLEGRO_SOURCE:-}}
sdl=${2:-${SDL_SOURCE:-}}
[ -n "$allegro" ] && [ -n "$sdl" ] || usage_error "name an Allegro and an SDL2 source archive"
[ -e "$allegro" ] || usage_error "no such archive: $allegro"
[ -e "$sdl" ] || usage_error "no such archive: $sdl"
allegro=$(realpath "$allegro")
sdl=$(realpath "$sdl")
need_packages --for "the build" $build_packages
need_packages --no-recommends --for "the web build (Emscripten)" $web_packages

# Debian's Emscripten runs its tools with the machine's node, which may not
# search Debian's own node modules (NodeSource's does not).
export NODE_PATH=/usr/share/nodejs
toolchain=$(dirname "$(readlink -f "$(command -v emcc)")")/cmake/Modules/Platform/Emscripten.cmake
[ -f "$toolchain" ] || toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
work="$root/build/web-build"
out="$root/build/web"
cores=$(nproc)

# The sheet tool runs during the build, so it is built for this machine.
configure_build "$root/build/run" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build/run" --target make_sprite_sheet -j "$cores" >/dev/null

# SDL2 for the browser, once per archive: its configure step runs the
# compiler for every check, which takes minutes.
# The settings below are part of the folder's name: other settings, another
# build.
key=$(basename "$sdl")
key=${key%.tar.gz}-small
sdl_dir="$work/sdl/$key"
if [ ! -f "$sdl_dir/install/lib/libSDL2.a" ]; then
    echo "Building $key for the browser (once; several minutes)"
    rm -rf "$sdl_dir"
    mkdir -p "$sdl_dir"
    # SDL's own build runs its paths through the shell unquoted (a backtick
    # in the folder's name would run): it is built in a folder of plain
    # name under /tmp, and what it installs is copied here.
    sdl_tmp=$(mktemp -d /tmp/lesson-sdl-XXXXXX)
    at_exit "rm -rf $sdl_tmp"
    mkdir -p "$sdl_tmp/source"
    tar xzf "$sdl" -C "$sdl_tmp/source" --strip-components=1
    # SDL 2.30 marks the JavaScript its functions need with EM_JS_DEPS,
    # newer than Debian's Emscripten; the macro is defined away for every
    # compile of SDL's (EMCC_CFLAGS: emcc adds it itself, so no shell and no
    # path comes between), and the link asks for those functions instead.
    export EMCC_CFLAGS="-DEM_JS_DEPS(tag,deps)="
    # Small: compiled for size, and without the parts of SDL that Allegro
    # does not use on a page (its 2D renderer, haptic feedback, HID
    # joysticks, power, locale, URLs, the dummy and disk drivers). Allegro
    # starts every other subsystem (audio, joystick and sensor too), so those
    # stay.
    sdl_options=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS_RELEASE=-Oz -DNDEBUG"
                 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_UNINSTALL=ON
                 -DSDL_RENDER=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF
                 -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF)
    # The configure step runs the compiler once for each of its 171 checks
    # (several minutes). Their results depend only on the archive, the
    # compiler and these settings: common/web/sdl-checks.cmake keeps them
    # for one such triple, named on its first line, and is used only for it.
    stamp="$(sha256sum <"$sdl" | cut -c1-64) $(emcc --version | head -n 1) $(printf '%s;' "${sdl_options[@]}" | sha256sum | cut -c1-16)"
    checks="$root/common/web/sdl-checks.cmake"
    seed=()
    if [ -f "$checks" ] && [ "$(sed -n '1s/^# stamp: //p' "$checks")" = "$stamp" ]; then
        seed=(-C "$checks")
        echo "  SDL2's configure checks: from common/web/sdl-checks.cmake (the same archive, compiler and settings)"
    fi
    cmake "${seed[@]}" -S "$sdl_tmp/source" -B "$sdl_tmp/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_INSTALL_PREFIX="$sdl_tmp/install" -DCMAKE_INSTALL_LIBDIR=lib "${sdl_options[@]}" \
        >"$sdl_dir/configure.log" 2>&1 ||
        { tail -30 "$sdl_dir/configure.log"; echo "SDL2's configure step failed: $sdl_dir/configure.log" >&2; exit 1; }
    if [ ${#seed[@]} -eq 0 ]; then
        # Kept for next time: copied to common/web/, a fresh machine skips them.
        {
            echo "# stamp: $stamp"
            echo "# The results of SDL2's configure checks, for that archive (sha256), compiler and settings;"
            echo "# written by tools/build-web.sh, which uses them only for the same three."
            grep -E '^(HAVE_|LIBC_|COMPILER_|ICONV_|CHECK_|STDC_|LIBUNWIND_HAS)[A-Za-z0-9_]*:INTERNAL=' \
                "$sdl_tmp/build/CMakeCache.txt" | sed -E 's/^([^:]*):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/'
        } >"$sdl_dir/checks.cmake"
        echo "  SDL2's configure checks are in $sdl_dir/checks.cmake (copy it to common/web/sdl-checks.cmake to skip them next time)"
    fi
    cmake --build "$sdl_tmp/build" -j "$cores" >"$sdl_dir/build.log" 2>&1 ||
        { tail -30 "$sdl_dir/build.log"; echo "SDL2's build failed: $sdl_dir/build.log" >&2; exit 1; }
    # The archive carries no autoconf macro file, which the install copies.
    [ -f "$sdl_tmp/source/sdl2.m4" ] || : >"$sdl_tmp/source/sdl2.m4"
    cmake --install "$sdl_tmp/build" >/dev/null
    cp -R "$sdl_tmp/install" "$sdl_dir/install"
    unset EMCC_CFLAGS
fi

# The tools the pages need, from npm: highlight.js colours each lesson's code
# when the pages are written, the Closure compiler shortens the programs'
# scripts when they are linked.
command -v npm >/dev/null || need_packages --for "the web pages (highlight.js and the Closure compiler, from npm)" nodejs npm
modules="$work/page-tools"
mkdir -p "$modules"
if ! cmp -s "$root/common/web/package.json" "$modules/package.json" || [ ! -d "$modules/node_modules/highlight.js" ]; then
    cp "$root/common/web/package.json" "$modules/package.json"
    (cd "$modules" && npm install --no-audit --no-fund --loglevel=error >"$work/npm.log" 2>&1) ||
        { cat "$work/npm.log" >&2; echo "npm could not install the page tools: $work/npm.log" >&2; exit 1; }
fi
export EM_CLOSURE_COMPILER="$modules/node_modules/.bin/google-closure-compiler"

# Allegro (built from its source by the configure step) and the programs,
# these for size too (MinSizeRel: -Os, for the link's optimiser as well).
configure_build "$work/programs" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_USER_MAKE_RULES_OVERRIDE="$root/cmake/no-response-files.cmake" \
    -DLESSONS_WERROR=ON "-DLESSONS_ALLEGRO_SOURCE=$allegro" "-DLESSONS_SDL_PREFIX=$sdl_dir/install" \
    "-DLESSONS_SHEET_TOOL=$root/build/run/bin/make_sprite_sheet" -DLESSONS_WEB_CLOSURE=ON
cmake --build "$work/programs" -j "$cores" >"$work/programs-build.log" 2>&1 ||
    { grep -E "error|Error" "$work/programs-build.log" | head -30; echo "The web build failed: $work/programs-build.log" >&2; exit 1; }

# The pages, in English and French, with each lesson's code highlighted.
rm -rf "$out"
mkdir -p "$out"
for name in $(program_names); do
    for file in "$name.js" "$name.wasm" "$name.data"; do
        [ -f "$work/programs/bin/$file" ] && cp "$work/programs/bin/$file" "$out/"
    done
done
node "$root/common/web/make_pages.mjs" "$root" "$out" "$modules/node_modules"

# What each page weighs: its script and its wasm (and its data), as they
# are and compressed as a web server would send them.
echo "Each page's weight (its .js, .wasm and .data):"
printf '  %-16s %10s %14s\n' page bytes "gzip -9 bytes"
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
echo "Web pages in $out (index.html, index.fr.html); serve the folder, for example: python3 -m http.server -d \"$out\""
