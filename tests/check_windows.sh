#!/usr/bin/env bash
# Checks the Windows build that tools/build-windows.sh left, from the
# executables' own headers: mouse_log is a Windows GUI program and the
# others console programs, as programs.list says; every executable imports
# only DLLs that come with Windows itself, so the zip runs on a machine with
# nothing installed; and the zip holds the programs, the data files their
# lines name and the text.
# Last, a program of the learner's that names an addon this build's Allegro
# lacks (audio) is refused by its line at the configure step, in English and
# in French.
#
#   check_windows.sh <build folder of the Windows build>
set -euo pipefail
. "$(dirname "$0")/lib/check.sh"
. "$root/tools/lib/programs.sh"
. "$root/tools/lib/archive.sh"
dir=$1
objdump=x86_64-w64-mingw32-objdump
# Windows' own DLLs that Allegro, GDI+ and the C runtime of MinGW use.
system_dlls=" advapi32.dll comdlg32.dll d3d9.dll dinput8.dll gdi32.dll gdiplus.dll kernel32.dll msvcrt.dll"
system_dlls+=" ole32.dll opengl32.dll psapi.dll shell32.dll shlwapi.dll user32.dll winmm.dll "

zip_list=$(archive tf "$dir/allegro-lessons-windows.zip") || fail "no readable allegro-lessons-windows.zip"
for name in $(program_names); do
    exe="$dir/bin/$name.exe"
    [ -f "$exe" ] || { fail "no $name.exe"; continue; }
    subsystem=$($objdump -p "$exe" | awk '/^Subsystem/ { print $2 + 0 }')
    want=3 # console
    [ "$(program_field "$name" kind)" = windowed ] && want=2 # Windows GUI
    [ "$subsystem" = "$want" ] || fail "$name.exe has subsystem $subsystem, not $want"
    for dll in $($objdump -p "$exe" | awk '/DLL Name:/ { print tolower($3) }'); do
        case $system_dlls in
        *" $dll "*) ;;
        *) fail "$name.exe imports $dll, which Windows does not have by itself" ;;
        esac
    done
    grep -qx "allegro-lessons/$name.exe" <<<"$zip_list" || fail "the zip has no $name.exe"
    echo "ok $name.exe: subsystem $subsystem, imports only Windows' own DLLs"
done
for file in $(for name in $(program_names); do program_field "$name" data; done) README.txt; do
    grep -qx "allegro-lessons/$file" <<<"$zip_list" || fail "the zip has no $file"
done
drawn=$(mktemp /tmp/sheet-XXXXXX.bmp)
"$root/build/run/bin/make_sprite_sheet" "$drawn"
cmp -s "$dir/bin/all_sprites.bmp" "$drawn" || fail "the Windows sheet differs from the one the sheet tool draws"
rm -f "$drawn"

# The learner's program, made with tools/program.sh in a scratch copy of the
# tree, configured as this build was, against the Allegro it made (copied,
# so that it is not built again).
check_scratch windows-check
mkdir -p "$scratch/tree" "$scratch/build/allegro"
check_copy_tree "$scratch/tree"
(cd "$scratch/tree" && LANG=C.UTF-8 tools/program.sh new mon_son audio >/dev/null)
for made in "$dir"/allegro/*/; do
    mkdir -p "$scratch/build/allegro/$(basename "$made")"
    cp -R "$made/install" "$scratch/build/allegro/$(basename "$made")/"
done
source=$(sed -n 's/^LESSONS_ALLEGRO_SOURCE:[A-Z]*=//p' "$dir/CMakeCache.txt")
line=$(grep -n '^mon_son ' "$scratch/tree/programs/programs.list" | cut -d: -f1)
for case in "C.UTF-8|programs.list, line $line (mon_son): the addon audio is not in the Allegro that the browser and Windows builds make from its source, which has only image, primitives, font, color and memfile: this build cannot make mon_son; tools/run.sh mon_son builds it on the desktop." \
            "fr_FR.UTF-8|programs.list, ligne $line (mon_son) : le module audio n'est pas dans l'Allegro que les constructions pour le navigateur et pour Windows font depuis ses sources, qui n'a que image, primitives, font, color et memfile : cette construction ne peut pas faire mon_son ; tools/run.sh mon_son le construit sur le bureau."; do
    got=$(cd "$scratch/tree" && LANG=${case%%|*} bash -c '. tools/lib/configure.sh &&
        cmake_quietly cmake -S . -B "$1/build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
            -DLESSONS_ALLEGRO_SOURCE="$2" -DLESSONS_SHEET_TOOL=/bin/true' _ "$scratch" "$source" 2>&1) &&
        fail "a program naming audio configured for Windows"
    if grep -qxF -- "${case#*|}" <<<"$got"; then
        echo "ok mon_son (audio) refused by its line (${case%%|*})"
    else
        fail "mon_son (audio), ${case%%|*}: not '${case#*|}', but:
$got"
    fi
done
exit "$status"
