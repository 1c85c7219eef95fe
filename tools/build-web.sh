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
key=$(basename "$sdl")
key=${key%.tar.gz}
sdl_dir="$work/sdl/$key"
if [ ! -f "$sdl_dir/install/lib/libSDL2.a" ]; then
    echo "Building $key for the browser (once; several minutes)"
    rm -rf "$sdl_dir"
    mkdir -p "$sdl_dir/source"
    tar xzf "$sdl" -C "$sdl_dir/source" --strip-components=1
    # SDL 2.30 marks the JavaScript its functions need with EM_JS_DEPS,
    # newer than Debian's Emscripten; the macro is defined away here (the
    # quotes are for the shell that make runs each compile in), and the
    # link asks for those functions instead.
    cmake -S "$sdl_dir/source" -B "$sdl_dir/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$sdl_dir/install" -DCMAKE_INSTALL_LIBDIR=lib \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_UNINSTALL=ON \
        "-DCMAKE_C_FLAGS='-DEM_JS_DEPS(tag,deps)='" >"$sdl_dir/configure.log" 2>&1 ||
        { tail -30 "$sdl_dir/configure.log"; echo "SDL2's configure step failed: $sdl_dir/configure.log" >&2; exit 1; }
    cmake --build "$sdl_dir/build" -j "$cores" >"$sdl_dir/build.log" 2>&1 ||
        { tail -30 "$sdl_dir/build.log"; echo "SDL2's build failed: $sdl_dir/build.log" >&2; exit 1; }
    # The archive carries no autoconf macro file, which the install copies.
    [ -f "$sdl_dir/source/sdl2.m4" ] || : >"$sdl_dir/source/sdl2.m4"
    cmake --install "$sdl_dir/build" >/dev/null
fi

# Allegro (built from its source by the configure step) and the programs.
configure_build "$work/programs" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DLESSONS_WERROR=ON "-DLESSONS_ALLEGRO_SOURCE=$allegro" "-DLESSONS_SDL_PREFIX=$sdl_dir/install" \
    "-DLESSONS_SHEET_TOOL=$root/build/run/bin/make_sprite_sheet"
cmake --build "$work/programs" -j "$cores" >"$work/programs-build.log" 2>&1 ||
    { grep -E "error|Error" "$work/programs-build.log" | head -30; echo "The web build failed: $work/programs-build.log" >&2; exit 1; }

# The pages.
shopt -u patsub_replacement 2>/dev/null || true # "&" in a text stays "&"
html() {
    local text=$1
    text=${text//&/&amp;}
    text=${text//</&lt;}
    text=${text//>/&gt;}
    printf '%s' "$text"
}
rm -rf "$out"
mkdir -p "$out/pictures"
template=$(cat "$root/common/web/page.html")
rows=""
number=0
for name in $(program_names); do
    number=$((number + 1))
    for file in "$name.js" "$name.wasm" "$name.data"; do
        [ -f "$work/programs/bin/$file" ] && cp "$work/programs/bin/$file" "$out/"
    done
    page=${template//@NAME@/$name}
    page=${page//@SHOWS@/$(html "$(program_field "$name" shows)")}
    page=${page//@CONTROLS@/$(html "$(program_field "$name" controls)")}
    page=${page//@TRY@/$(html "$(program_field "$name" try)")}
    printf '%s\n' "$page" >"$out/$name.html"
    picture=""
    if [ -f "$root/docs/$name.png" ]; then
        cp "$root/docs/$name.png" "$out/pictures/"
        picture="<a href=\"$name.html\"><img src=\"pictures/$name.png\" alt=\"$name\" width=\"200\"></a>"
    fi
    rows+="<tr><td>$number</td><td><a href=\"$name.html\">$name</a></td><td>$picture</td>"
    rows+="<td>$(html "$(program_field "$name" shows)")</td><td>$(html "$(program_field "$name" controls)")</td>"
    rows+="<td>$(html "$(program_field "$name" try)")</td></tr>"$'\n'
done
cat >"$out/index.html" <<EOF
<!doctype html>
<html lang="fr">
<head>
<meta charset="utf-8">
<title>Allegro lessons in the browser</title>
<style>
  body { font-family: sans-serif; background: #222; color: #eee; margin: 1em; }
  a { color: #9cf; }
  td, th { border-top: 1px solid #555; padding: 0.4em; vertical-align: top; text-align: left; }
  table { border-collapse: collapse; }
</style>
</head>
<body>
<h1>Allegro lessons in the browser</h1>
<p>Eight small programs, each showing one technique. Pick one: its page runs
it, with what it prints below the picture. A message box or a text log,
which the desktop draws in windows of their own, is drawn by the page.</p>
<table>
<tr><th>#</th><th>Program</th><th>Picture</th><th>What it shows</th><th>Controls</th><th>Try</th></tr>
$rows</table>
</body>
</html>
EOF
echo "Web pages in $out (index.html); serve the folder, for example: python3 -m http.server -d $out"
