#!/usr/bin/env bash
# The build places its sprite sheet only where nobody else's is
# (data/place_data.cmake): a table of what may lie where the programs read
# it, and what the build must leave there.
#
#   check_place_data.sh <make_sprite_sheet>
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sheet_tool=${1:?usage: check_place_data.sh <make_sprite_sheet>}
work=$(mktemp -d /tmp/lesson-place-XXXXXX)
disk="$work/disk"
trap 'umount "$disk" 2>/dev/null; rm -rf "$work"' EXIT
status=0

place() { # the build's step, with its file made anew ("new") and its record of what it placed last ("old")
    # (A step that waits for ever, on a pipe say, is ended: it fails.)
    timeout 120 cmake -DMADE="$work/made" -DPLACE="$work/bin/all_sprites.bmp" -DRECORD="$work/record" \
        -P "$root/data/place_data.cmake" >/dev/null
}
# case | what lies there before | what must lie there after
while IFS='|' read -r case before after; do
    rm -rf "${work:?}/bin" "$work/elsewhere"
    mkdir -p "$work/bin"
    echo new >"$work/made"
    echo old >"$work/record"
    target="$work/bin/all_sprites.bmp"
    case $before in
    nothing) ;;
    old) echo old >"$target" ;;
    new) echo new >"$target" ;;
    mine) echo mine >"$target" ;;
    link) echo mine >"$work/elsewhere" && ln -s "$work/elsewhere" "$target" ;;
    link-to-old) echo old >"$work/elsewhere" && ln -s "$work/elsewhere" "$target" ;;
    dangling) ln -s "$work/not-yet" "$target" ;;
    pipe) mkfifo "$target" ;;
    folder) mkdir "$target" && echo mine >"$target/inside" ;;
    esac
    place
    placed=$?
    case $after in
    # (The build's own sheet is recorded as its own, to be replaced later.)
    new) [ -f "$target" ] && [ ! -L "$target" ] && [ "$(cat "$target")" = new ] && [ "$(cat "$work/record")" = new ] ;;
    mine) got=$(cat "$target" 2>/dev/null); [ -f "$target" ] && [ ! -L "$target" ] && [ "$got" = "$after" ] ;;
    link) [ -L "$target" ] && [ "$(readlink "$target")" = "$work/elsewhere" ] && [ "$(cat "$work/elsewhere")" != new ] ;;
    dangling) [ -L "$target" ] && [ "$(readlink "$target")" = "$work/not-yet" ] && [ ! -e "$work/not-yet" ] ;;
    pipe) [ -p "$target" ] ;;
    folder) [ -d "$target" ] && [ "$(cat "$target/inside")" = mine ] ;;
    esac
    right=$?
    if [ "$right" -eq 0 ] && [ "$placed" -eq 0 ]; then
        echo "ok $case"
    else
        echo "FAIL $case: the build's step ended with status $placed, leaving $(ls -ld "$target" 2>&1)"
        status=1
    fi
done <<'CASES'
no sheet yet: the build's is placed|nothing|new
the build's own from last time: replaced by the new one|old|new
a learner's own sheet: kept|mine|mine
a link to a learner's sheet: kept, and nothing written through it|link|link
a link to a copy of the build's old sheet: still the learner's link|link-to-old|link
a link that points nowhere: kept|dangling|dangling
the build's new one, its record not written yet (a full disk): still the build's|new|new
a named pipe: kept, and the build goes on|pipe|pipe
a folder: kept, and the build goes on|folder|folder
CASES

# A disk that fills up while the sheet is drawn or placed: the old file or
# none is left, never a piece of one that the next build would take for a
# learner's own; once there is room again, the next build places it. A
# small disk of its own (tmpfs) where it can be mounted; elsewhere a file
# size limit (ulimit -f) makes the same writes fail.
mkdir -p "$disk"
if mount -t tmpfs -o size=4m tmpfs "$disk" 2>/dev/null; then
    mode=tmpfs
    small_disk() { mount -o remount,size="$1"k "$disk"; }
    room_again() { mount -o remount,size=4m "$disk"; }
    limited() { "$@"; }
else
    mode=limit
    echo "(a small disk cannot be mounted here: a file size limit makes the writes fail instead)"
    small_disk() { limit=$1; }
    room_again() { limit=""; }
    limited() { (trap '' XFSZ; [ -z "$limit" ] || ulimit -f "$limit"; "$@"); }
fi
"$sheet_tool" "$work/drawn.bmp" || { echo "FAIL: the sheet tool did not draw the sheet"; exit 1; }
drawn_size=$(($(wc -c <"$work/drawn.bmp") / 1024))
on_disk() { # what lies on the disk: "name size" a line
    (cd "$disk" && find . -type f -printf '%p %s\n' | sort)
}
place_on_disk() {
    limited env LC_ALL=C.UTF-8 LANGUAGE= cmake -DMADE="$work/drawn.bmp" -DPLACE="$disk/bin/all_sprites.bmp" \
        -DRECORD="$disk/data/placed/all_sprites.bmp" -P "$root/data/place_data.cmake" 2>&1
}
whole() { # whole <file>: the drawn sheet, whole
    cmp -s "$work/drawn.bmp" "$1"
}
# case | room on the disk, in KiB (the sheet takes about $drawn_size)
while IFS='|' read -r case room; do
    if [ $mode = limit ] && [ "$room" -gt "$drawn_size" ]; then
        echo "skipped $case: a file size limit cannot fill the disk between two files"
        continue
    fi
    rm -rf "${disk:?}"/*
    room_again
    mkdir -p "$disk/bin" "$disk/data"
    small_disk "$room"
    if [ "$case" = "the sheet tool on a full disk" ]; then
        limited "$sheet_tool" "$disk/data/all_sprites.bmp" 2>/dev/null
        code=$?
        left=$(on_disk)
        if [ $code -eq 0 ] || [ -n "$left" ]; then
            echo "FAIL $case: status $code, left: $left"
            status=1
        else
            echo "ok $case: status $code, nothing left"
        fi
        continue
    fi
    place_on_disk >/dev/null
    code=$?
    left=$(on_disk)
    target="$disk/bin/all_sprites.bmp"
    if [ $code -eq 0 ] || grep -q '\.part ' <<<"$left" || { [ -e "$target" ] && ! whole "$target"; }; then
        echo "FAIL $case: status $code, left: $left"
        status=1
        continue
    fi
    room_again
    said=$(place_on_disk)
    if ! whole "$target" || grep -q "Keeping" <<<"$said"; then
        echo "FAIL $case: once there was room, the next build left $(on_disk) and said: $said"
        status=1
    else
        echo "ok $case: status $code, nothing half-written; the next build placed the sheet"
    fi
done <<'CASES'
the sheet tool on a full disk|256
the sheet does not fit|256
the sheet fits, its record does not|512
CASES

# A kept sheet, or something that is no file, is said so, in the learner's
# language, in one line.
# locale | what lies there | what the build says
while IFS='|' read -r locale before says; do
    rm -rf "${work:?}/bin"
    mkdir -p "$work/bin"
    case $before in
    mine) echo mine >"$work/bin/all_sprites.bmp" ;;
    pipe) mkfifo "$work/bin/all_sprites.bmp" ;;
    folder) mkdir "$work/bin/all_sprites.bmp" ;;
    esac
    said=$(env -u LC_ALL -u LC_MESSAGES -u LANGUAGE "$locale" timeout 120 cmake -DMADE="$work/made" \
        -DPLACE="$work/bin/all_sprites.bmp" -DRECORD="$work/record" -P "$root/data/place_data.cmake" 2>&1)
    if [ "$said" = "-- ${says//@/$work/bin/all_sprites.bmp}" ]; then
        echo "ok $before, under $locale: $said"
    else
        echo "FAIL $before, under $locale: said \"$said\""
        status=1
    fi
done <<'CASES'
LANG=C.UTF-8|mine|Keeping your own @ (delete it to get the drawn all_sprites.bmp back)
LANG=fr_FR.UTF-8|mine|Votre propre @ est gardé (effacez-le pour retrouver la version dessinée de all_sprites.bmp)
LANG=C.UTF-8|pipe|@ is no ordinary file (a folder, a pipe?) and no program can read it: delete it to get the drawn all_sprites.bmp back
LANG=fr_FR.UTF-8|pipe|@ n'est pas un fichier ordinaire (un dossier, un tube ?) et aucun programme ne peut le lire : effacez-le pour retrouver la version dessinée de all_sprites.bmp
LANG=C.UTF-8|folder|@ is no ordinary file (a folder, a pipe?) and no program can read it: delete it to get the drawn all_sprites.bmp back
LANG=fr_FR.UTF-8|folder|@ n'est pas un fichier ordinaire (un dossier, un tube ?) et aucun programme ne peut le lire : effacez-le pour retrouver la version dessinée de all_sprites.bmp
CASES
exit $status
