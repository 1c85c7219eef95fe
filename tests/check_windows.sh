#!/usr/bin/env bash
# Checks the Windows build that tools/build-windows.sh left, from the
# executables' own headers: mouse_log is a Windows GUI program and the
# others console programs, as programs.list says; every executable imports
# only DLLs that come with Windows itself, so the zip runs on a machine with
# nothing installed; and the zip holds the programs, the sheet and the text.
#
#   check_windows.sh <build folder of the Windows build>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/lib/programs.sh"
. "$root/tools/lib/archive.sh"
dir=$1
objdump=x86_64-w64-mingw32-objdump
# Windows' own DLLs that Allegro, GDI+ and the C runtime of MinGW use.
system_dlls=" advapi32.dll comdlg32.dll d3d9.dll dinput8.dll gdi32.dll gdiplus.dll kernel32.dll msvcrt.dll"
system_dlls+=" ole32.dll opengl32.dll psapi.dll shell32.dll shlwapi.dll user32.dll winmm.dll "
status=0
fail() { echo "FAIL: $*"; status=1; }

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
for file in all_sprites.bmp README.txt; do
    grep -qx "allegro-lessons/$file" <<<"$zip_list" || fail "the zip has no $file"
done
drawn=$(mktemp /tmp/sheet-XXXXXX.bmp)
"$root/build/run/bin/make_sprite_sheet" "$drawn"
cmp -s "$dir/bin/all_sprites.bmp" "$drawn" || fail "the Windows sheet differs from the one the sheet tool draws"
rm -f "$drawn"
exit $status
