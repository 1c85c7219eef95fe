#!/usr/bin/env bash
# A learner's program names its addons in programs.list. The configure step,
# with its standard output out of sight as the scripts keep it, must answer a
# wrong name with the valid ones, a missing addon with its name, and a
# missing package with the package, before anything is built; a right line
# configures.
#
# Then a program made with tools/program.sh that draws text with the font
# addon, as "Where to go next" in the READMEs says: refused while its line
# does not name font, it is built and started by tools/run.sh under a
# private X server, shows its text, and ends with status 0 on Escape.
#
#   check_modules.sh
set -euo pipefail
. "$(dirname "$0")/lib/check.sh"
scratch=$(mktemp -d /tmp/modules-test-XXXXXX)
. "$root/tools/lib/at_exit.sh"
at_exit "rm -rf '$scratch'"

# The tree as it stands, without its builds, and a program of the learner's
# that draws a circle, under a name the list does not hold yet.
tree=$scratch/tree
mkdir -p "$tree"
check_copy_tree "$tree"
name=circle
while grep -q "^$name " "$tree/programs/programs.list" || [ -e "$tree/programs/$name" ]; do name=${name}_x; done
cp -r "$tree/programs/template" "$tree/programs/$name"
sed -i -e "s/^\/\/ my_program:/\/\/ $name:/" \
    -e 's/^#include <allegro5\/allegro.h>$/&\n#include <allegro5\/allegro_primitives.h>/' "$tree/programs/$name/main.cpp"
cp "$tree/programs/programs.list" "$scratch/programs.list"
mkdir -p "$scratch/no-packages"

# Each case: what it tries, the addons field of the program's line, the environment of
# the configure step, and what its standard error must hold (grep -E), or
# "configures" when it must succeed.
cases=(
    "a wrong name|primitive||'primitive'.*primitives.*image: .*primitives: the al_draw_\* shapes"
    "an addon not named|||includes allegro5/allegro_primitives.h.*must name primitives"
    "a missing package|primitives|PKG_CONFIG_LIBDIR=$scratch/no-packages|no allegro-5 .*liballegro5-dev"
    "a right line|primitives||configures"
)
for row in "${cases[@]}"; do
    IFS='|' read -r what addons environment expected <<<"$row"
    { cat "$scratch/programs.list"
      echo "$name | console | $addons | | A circle. | Escape quits. | Change it. | a circle. | | Un cercle. | Échap quitte. | Changez-le."
    } >"$tree/programs/programs.list"
    rm -rf "$scratch/build"
    configured=yes
    # As tools/run.sh configures: standard output discarded.
    # shellcheck disable=SC2086 # NAME=value words, one a word
    env $environment cmake -S "$tree" -B "$scratch/build" >/dev/null 2>"$scratch/stderr" || configured=no
    errors=$(tr '\n' ' ' <"$scratch/stderr" | tr -s ' ')
    if [ "$expected" = configures ]; then
        if [ $configured = yes ]; then echo "ok $what"; else fail "$what: the configure step failed: $errors"; fi
    elif [ $configured = yes ]; then
        fail "$what: the configure step succeeded"
    elif ! grep -qE -- "$expected" <<<"$errors"; then
        fail "$what: standard error does not say /$expected/: $errors"
    else
        echo "ok $what"
    fi
done
[ -z "$(find "$scratch/build" -name '*.o' 2>/dev/null)" ] || fail "something was built"

# --- Text in the window, in a program made with tools/program.sh --------------

cp "$scratch/programs.list" "$tree/programs/programs.list"
name=mon_texte
while grep -q "^$name " "$tree/programs/programs.list" || [ -e "$tree/programs/$name" ]; do name=${name}_x; done
(cd "$tree" && tools/program.sh new "$name" >/dev/null) || fail "tools/program.sh new $name failed"
# The READMEs' lines: the header, the addon's start-up and the font after
# the keyboard and the display, the text drawn before each flip, the font
# destroyed before the display; and the two checked steps' lines in
# startup.list, in main's order.
sed -i -e 's|^#include <allegro5/allegro.h>$|&\n#include <allegro5/allegro_font.h>|' \
    -e 's|^        fatal_error("al_install_keyboard()");$|&\n    if (!al_init_font_addon()) fatal_error("al_init_font_addon()");|' \
    -e 's|^        fatal_error("al_create_display()");$|&\n    ALLEGRO_FONT *font = al_create_builtin_font();\n    if (!font) fatal_error("al_create_builtin_font()");|' \
    -e 's|^        al_flip_display();$|        al_draw_text(font, al_map_rgb(255, 255, 255), 400, 300, ALLEGRO_ALIGN_CENTRE, "Bonjour !");\n&|' \
    -e 's|^    al_destroy_display(display);$|    al_destroy_font(font);\n&|' "$tree/programs/$name/main.cpp"
sed -i -e "s/^$name *| ERREUR | al_install_keyboard .*\$/&\n$name | ERREUR | al_init_font_addon | al_init_font_addon() | none/" \
    -e "s/^$name *| ERREUR | al_create_display .*\$/&\n$name | ERREUR | al_create_builtin_font | al_create_builtin_font() | window/" \
    "$tree/programs/startup.list"
[ "$(grep -c "^$name .*al_\(init_font_addon\|create_builtin_font\)" "$tree/programs/startup.list")" -eq 2 ] ||
    fail "the font's two steps are not in startup.list"
# Its line without the addon: refused, naming it.
out=$(cd "$tree" && tools/run.sh "$name" 2>&1) && fail "tools/run.sh $name built a program whose line does not name font"
grep -q "includes allegro5/allegro_font.h, so its addons field must name font" <<<"$out" ||
    fail "the refusal does not name font: $out"
sed -i "s/^$name | console |  |/$name | console | font |/" "$tree/programs/programs.list"

# Built and started by tools/run.sh, under an X server of its own.
# (xdotool finds its window and presses Escape: without it the program
# would never be ended.)
command -v xdotool >/dev/null 2>&1 || { fail "no xdotool, which tools/test.sh installs with the tests' packages"; exit 1; }
. "$root/tools/lib/xvfb.sh"
(cd "$tree" && exec tools/run.sh "$name") >"$scratch/run.log" 2>&1 &
run=$!
check_window "$run" "$name"
if [ -z "$window" ]; then
    wait $run || true
    fail "$name's window never showed: $(cat "$scratch/run.log")"
else
    # Its text: white pixels on the black window, once a frame is drawn
    # (the program ends at Escape: it is there until then).
    lit=0
    for _ in $(seq 600); do
        import -window "$window" "$scratch/shot.png" 2>/dev/null || true
        lit=$(convert "$scratch/shot.png" -threshold 50% -format '%[fx:round(mean*w*h)]' info: 2>/dev/null || echo 0)
        [ "$lit" -eq 0 ] || break
        sleep 0.05
    done
    [ "$lit" -gt 20 ] || fail "$name's window shows no text ($lit lit pixels)"
    # Escape held until the program ends: it reads the keyboard's state once
    # a pass, and a press and release that both come between two passes (a
    # loaded machine) are never seen.
    xdotool mousemove --window "$window" 400 300 keydown Escape
    code=0
    wait $run || code=$?
    xdotool keyup Escape
    [ $code -eq 0 ] || fail "$name ended with status $code: $(cat "$scratch/run.log")"
    [ "$status" -ne 0 ] || echo "ok $name: made by tools/program.sh, built and started by tools/run.sh, draws its text ($lit pixels), ends on Escape"
fi
exit "$status"
