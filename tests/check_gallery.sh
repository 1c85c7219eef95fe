#!/usr/bin/env bash
# Runs the gallery into a temporary folder and checks its pictures (of
# every program, or of those named): every picture that programs.list asks
# for, at least the window's size, no strip
# of words under it (the pictures serve both languages) but the lines a
# program writes on its terminal, not one flat colour, and, unless the
# program's window shows nothing by design ("dark"), not black where the
# window is. With --in, the pictures a gallery run already wrote into that
# folder are checked instead, without taking them again.
#
#   check_gallery.sh <gallery binary> [program ...]
#   check_gallery.sh --in <folder> [program ...]
set -euo pipefail
. "$(dirname "$0")/lib/check.sh"
. "$root/tools/lib/programs.sh"
made="" gallery=""
if [ "${1:-}" = --in ]; then
    made=$2
    shift 2
else
    gallery=$1
    shift
fi
names=("$@")
[ ${#names[@]} -gt 0 ] || mapfile -t names < <(program_names)
check_scratch gallery-test
if [ -n "$made" ]; then
    out=$made
    # (The frames of a gif are cut in the scratch folder, not among the pictures.)
    frames_dir=$scratch/frames
else
    out=$scratch
    frames_dir=$out/frames
    "$root/tools/gallery.sh" --binary "$gallery" --out "$out" -- "${names[@]}"
fi

check_png() { # <file> <window must be lit: yes or no> <what it shows: window, screen or terminal>
    local png=$out/$1
    [ -f "$png" ] || { fail "$1 is missing"; return; }
    read -r w h colours < <(identify -format '%w %h %k\n' "$png")
    [ "$w" -ge 800 ] || fail "$1 is $w pixels wide, less than the window"
    [ "$h" -ge 600 ] || fail "$1 is $h pixels high, less than the window"
    # The window and its frame (a title bar of some 20 pixels), or the
    # 1024 x 768 screen, and nothing under them.
    case $3 in
    window) [ "$h" -le 630 ] || fail "$1 is $h pixels high: more than the window and its frame" ;;
    screen) [ "$h" -eq 768 ] || fail "$1 is $h pixels high: more than the screen" ;;
    esac
    [ "$colours" -gt 1 ] || fail "$1 is one flat colour"
    if [ "$2" = yes ]; then
        lit=$(convert "$png" -crop 800x600+0+0 -format '%[fx:maxima]' info:)
        [ "$lit" != 0 ] || fail "$1: the window is black"
    fi
    echo "ok $1 ${w}x${h}, $colours colours"
}
plain="" terminal=()
for name in "${names[@]}"; do
    steps=", $(program_field "$name" gallery), "
    lit=yes
    case $steps in *", dark, "*) lit=no ;; esac
    shows=window
    case $steps in *", screen, "*) shows=screen ;; esac
    case $steps in *", terminal, "*) shows=terminal ;; esac
    check_png "$name.png" $lit $shows
    case $steps in *", without-data, "*) check_png "${name}_error.png" yes screen ;; esac
    case $steps in
    *", motion, "*)
        frames=$(identify "$out/$name.gif" 2>/dev/null | wc -l)
        [ "$frames" -ge 10 ] || fail "$name.gif has $frames frames"
        # It shows a bounce: the coin's path (its warm pixels: much red,
        # little blue) turns on one axis, its farthest point on that axis
        # at least 4 pixels beyond both ends of the path.
        rm -rf "$frames_dir"
        mkdir -p "$frames_dir"
        convert "$out/$name.gif" -coalesce "$frames_dir/f_%03d.ppm"
        path=$(for f in "$frames_dir"/f_*.ppm; do
            convert "$f" \( -clone 0 -channel R -separate +channel -threshold 50% \) \
                \( -clone 0 -channel B -separate +channel -threshold 35% -negate \) \
                -delete 0 -compose multiply -composite -format '%@\n' info:
        done)
        turn=$(awk -F'[x+]' '
            { x[NR] = $3 + $1 / 2; y[NR] = $4 + $2 / 2 }
            function turns(v,   i, lo, hi) {
                lo = hi = 1
                for (i = 1; i <= NR; i++) { if (v[i] < v[lo]) lo = i; if (v[i] > v[hi]) hi = i }
                return (v[hi] - v[1] >= 4 && v[hi] - v[NR] >= 4) || (v[1] - v[lo] >= 4 && v[NR] - v[lo] >= 4)
            }
            END { print (turns(x) || turns(y)) ? "yes" : "no" }' <<<"$path")
        [ "$turn" = yes ] || fail "$name.gif shows no bounce: the coin goes one way"
        echo "ok $name.gif: $frames frames, a bounce"
        ;;
    esac
    case $steps in
    *", terminal, "*) terminal+=("$name") ;;
    *) [ -n "$plain" ] || plain=$name ;;
    esac
done
# What a program wrote on its terminal goes under its caption: its picture is
# higher than one with a caption alone (when one was taken).
[ -n "$plain" ] || terminal=()
for name in "${terminal[@]}"; do
    h=$(identify -format '%h' "$out/$name.png")
    base=$(identify -format '%h' "$out/$plain.png")
    [ "$h" -gt "$((base + 40))" ] || fail "$name.png shows no terminal lines"
done
exit "$status"
