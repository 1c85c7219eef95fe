#!/usr/bin/env bash
# Runs the gallery into a temporary folder and checks its pictures: one per
# program of the list, 800 pixels wide, at least the window's height, and
# not one flat colour; where the program draws, its window is not black.
#
#   check_gallery.sh <gallery binary> <programs.list>
set -euo pipefail
gallery=$1
list=$2
out=$(mktemp -d /tmp/gallery-test-XXXXXX)
trap 'rm -rf "$out"' EXIT

"$gallery" "$out"

status=0
fail() { echo "FAIL: $*"; status=1; }
names=$(grep -E '^[a-z]' "$list" | cut -d'|' -f1 | tr -d ' ')
for name in $names sprite_bounce_error; do
    png="$out/$name.png"
    [ -f "$png" ] || { fail "$name.png is missing"; continue; }
    read -r w h colours < <(identify -format '%w %h %k\n' "$png")
    [ "$w" -eq 800 ] || fail "$name.png is $w pixels wide, not 800"
    [ "$h" -gt 600 ] || fail "$name.png is $h pixels high: no caption"
    [ "$colours" -gt 1 ] || fail "$name.png is one flat colour"
    case $name in
    skeleton | key_limiter | button_limiter) ;; # their windows show nothing, by design
    *)
        lit=$(convert "$png" -crop 800x600+0+0 -format '%[fx:maxima]' info:)
        [ "$lit" != 0 ] || fail "$name.png: the window is black"
        ;;
    esac
    echo "ok $name.png ${w}x${h}, $colours colours"
done
for name in key_limiter button_limiter; do
    # Their pictures carry the lines they wrote, under the caption.
    h=$(identify -format '%h' "$out/$name.png")
    base=$(identify -format '%h' "$out/skeleton.png")
    [ "$h" -gt "$((base + 40))" ] || fail "$name.png shows no terminal lines"
done
frames=$(identify "$out/sprite_bounce.gif" | wc -l)
[ "$frames" -ge 10 ] || fail "sprite_bounce.gif has $frames frames"
echo "sprite_bounce.gif: $frames frames"
exit $status
