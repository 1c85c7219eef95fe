#!/usr/bin/env bash
# Runs the gallery into a temporary folder and checks its pictures: every
# picture that programs.list asks for, at least the window's size with a
# caption under it, not one flat colour, and, unless the program's window shows nothing
# by design ("dark"), not black where the window is.
#
#   check_gallery.sh <gallery binary>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/lib/programs.sh"
gallery=$1
out=$(mktemp -d /tmp/gallery-test-XXXXXX)
trap 'rm -rf "$out"' EXIT

"$root/tools/gallery.sh" --binary "$gallery" --out "$out"

status=0
fail() { echo "FAIL: $*"; status=1; }
check_png() { # <file> <window must be lit: yes or no>
    local png=$out/$1
    [ -f "$png" ] || { fail "$1 is missing"; return; }
    read -r w h colours < <(identify -format '%w %h %k\n' "$png")
    [ "$w" -ge 800 ] || fail "$1 is $w pixels wide, less than the window"
    [ "$h" -gt 600 ] || fail "$1 is $h pixels high: no caption"
    [ "$colours" -gt 1 ] || fail "$1 is one flat colour"
    if [ "$2" = yes ]; then
        lit=$(convert "$png" -crop 800x600+0+0 -format '%[fx:maxima]' info:)
        [ "$lit" != 0 ] || fail "$1: the window is black"
    fi
    echo "ok $1 ${w}x${h}, $colours colours"
}
plain="" terminal=()
for name in $(program_names); do
    steps=", $(program_field "$name" gallery), "
    lit=yes
    case $steps in *", dark, "*) lit=no ;; esac
    check_png "$name.png" $lit
    case $steps in *", without-data, "*) check_png "${name}_error.png" yes ;; esac
    case $steps in
    *", motion, "*)
        frames=$(identify "$out/$name.gif" 2>/dev/null | wc -l)
        [ "$frames" -ge 10 ] || fail "$name.gif has $frames frames"
        echo "ok $name.gif: $frames frames"
        ;;
    esac
    case $steps in
    *", terminal, "*) terminal+=("$name") ;;
    *) [ -n "$plain" ] || plain=$name ;;
    esac
done
# What a program wrote on its terminal goes under its caption: its picture is
# higher than one with a caption alone.
for name in "${terminal[@]}"; do
    h=$(identify -format '%h' "$out/$name.png")
    base=$(identify -format '%h' "$out/$plain.png")
    [ "$h" -gt "$((base + 40))" ] || fail "$name.png shows no terminal lines"
done
exit $status
