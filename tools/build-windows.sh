#!/usr/bin/env bash
# Cross-builds the listed programs for 64-bit Windows with MinGW-w64, against
# an Allegro built statically from its source, so that the executables need
# nothing but Windows' own DLLs. Leaves in build/windows/bin/ the programs' .exe
# files and all_sprites.bmp, and build/windows/allegro-lessons-windows.zip
# holding the same files and a short text on each program.
#
#   tools/build-windows.sh [allegro source archive]   (default: $ALLEGRO_SOURCE)
set -euo pipefail
. "$(dirname "$0")/lib/command.sh"
command_start usage_windows "$@"
# "--" ends the options: what follows is the archive, whatever its name.
if end_of_options "${1:-}"; then shift; fi
[ $# -le 1 ] || usage_error one_archive "$*"
source=${1:-${ALLEGRO_SOURCE:-}}
[ -n "$source" ] || usage_error name_allegro_archive
# Not where the command was started: perhaps in the top folder.
case $source in */*) ;; *) [ -e "$source" ] || [ ! -e "$root/$source" ] || source=$root/$source ;; esac
[ -e "$source" ] || usage_error no_windows_archive "$source" "$root"
need_packages --for for_build "${build_packages[@]}" --no-recommends --for for_windows "${windows_packages[@]}"
# The list's reader after them: it needs CMake.
. "$root/tools/lib/programs.sh"

# The sheet tool runs during the build, so it is built for this machine.
configure_build "$root/build/run" -DCMAKE_BUILD_TYPE=RelWithDebInfo
build_in "$root/build/run" --target make_sprite_sheet -j "$(nproc)" >/dev/null

dir="$root/build/windows"
configure_build "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DLESSONS_WERROR=ON "-DLESSONS_ALLEGRO_SOURCE=$(realpath "$source")" \
    "-DLESSONS_SHEET_TOOL=$root/build/run/bin/make_sprite_sheet"
build_in "$dir" -j "$(nproc)" >/dev/null

# The zip: the programs, the data files their lines name, and what each
# program shows.
package="$dir/package/allegro-lessons"
rm -rf "$dir/package"
mkdir -p "$package"
readers="" data_files=()
for name in $(program_names); do
    data=$(program_field "$name" data)
    [ -n "$data" ] || continue
    readers+="${readers:+, }$name reads ${data// / and }"
    read -ra files <<<"$data"
    data_files+=("${files[@]}")
done
{
    echo "Allegro 5 lessons for Windows: $(program_count_word) small programs, each showing one technique."
    echo "Start them from this folder${readers:+ ($readers from it)}."
    echo "Each program says below how it ends (Escape, most of them)."
    echo
    number=0
    for name in $(program_names); do
        number=$((number + 1))
        echo "$number. $name.exe: $(program_field "$name" shows)"
        echo "   Controls: $(program_field "$name" controls) Try: $(program_field "$name" try)"
    done
} | sed 's/$/\r/' >"$package/README.txt"
for name in $(program_names); do
    cp "$dir/bin/$name.exe" "$package/"
done
for file in "${data_files[@]}"; do
    cp "$dir/bin/$file" "$package/"
done
rm -f "$dir/allegro-lessons-windows.zip"
(cd "$dir/package" && cmake -E tar cf "$dir/allegro-lessons-windows.zip" --format=zip allegro-lessons)
message windows_done "$dir/bin" "$dir/allegro-lessons-windows.zip"
