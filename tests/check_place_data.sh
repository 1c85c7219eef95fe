#!/usr/bin/env bash
# The build places its sprite sheet only where nobody else's is
# (tools/place_data.cmake): a table of what may lie where the programs read
# it, and what the build must leave there.
#
#   check_place_data.sh
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/lesson-place-XXXXXX)
trap 'rm -rf "$work"' EXIT
status=0

place() { # the build's step, with its file made anew ("new") and its record of what it placed last ("old")
    cmake -DMADE="$work/made" -DPLACE="$work/bin/all_sprites.bmp" -DRECORD="$work/record" \
        -P "$root/tools/place_data.cmake" >/dev/null
}
# case | what lies there before | what must lie there after
while IFS='|' read -r case before after; do
    rm -rf "$work/bin" "$work/elsewhere"
    mkdir -p "$work/bin"
    echo new >"$work/made"
    echo old >"$work/record"
    target="$work/bin/all_sprites.bmp"
    case $before in
    nothing) ;;
    old) echo old >"$target" ;;
    mine) echo mine >"$target" ;;
    link) echo mine >"$work/elsewhere" && ln -s "$work/elsewhere" "$target" ;;
    link-to-old) echo old >"$work/elsewhere" && ln -s "$work/elsewhere" "$target" ;;
    dangling) ln -s "$work/not-yet" "$target" ;;
    esac
    place
    case $after in
    new | mine) got=$(cat "$target" 2>/dev/null); [ -f "$target" ] && [ ! -L "$target" ] && [ "$got" = "$after" ] ;;
    link) [ -L "$target" ] && [ "$(readlink "$target")" = "$work/elsewhere" ] && [ "$(cat "$work/elsewhere")" != new ] ;;
    dangling) [ -L "$target" ] && [ "$(readlink "$target")" = "$work/not-yet" ] && [ ! -e "$work/not-yet" ] ;;
    esac
    if [ $? -eq 0 ]; then
        echo "ok $case"
    else
        echo "FAIL $case: after the build, $(ls -l "$target" 2>&1)"
        status=1
    fi
done <<'CASES'
no sheet yet: the build's is placed|nothing|new
the build's own from last time: replaced by the new one|old|new
a learner's own sheet: kept|mine|mine
a link to a learner's sheet: kept, and nothing written through it|link|link
a link to a copy of the build's old sheet: still the learner's link|link-to-old|link
a link that points nowhere: kept|dangling|dangling
CASES

# A kept sheet is said so, in the learner's language.
# locale | what the build says
while IFS='|' read -r locale says; do
    rm -rf "$work/bin"
    mkdir -p "$work/bin"
    echo mine >"$work/bin/all_sprites.bmp"
    said=$(env -u LC_ALL -u LC_MESSAGES -u LANGUAGE "$locale" cmake -DMADE="$work/made" \
        -DPLACE="$work/bin/all_sprites.bmp" -DRECORD="$work/record" -P "$root/tools/place_data.cmake")
    if [ "$said" = "-- ${says//@/$work/bin/all_sprites.bmp}" ]; then
        echo "ok a kept sheet, under $locale: $said"
    else
        echo "FAIL a kept sheet, under $locale: said \"$said\""
        status=1
    fi
done <<'CASES'
LANG=C.UTF-8|Keeping your own @ (delete it to get the drawn all_sprites.bmp back)
LANG=fr_FR.UTF-8|Votre propre @ est gardé (effacez-le pour retrouver la version dessinée de all_sprites.bmp)
CASES
exit $status
