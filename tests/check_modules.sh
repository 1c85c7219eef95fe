#!/usr/bin/env bash
# A learner's program names its addons in programs.list. The configure step,
# with its standard output out of sight as the scripts keep it, must answer a
# wrong name with the valid ones, a missing addon with its name, and a
# missing package with the package, before anything is built; a right line
# configures.
#
#   check_modules.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The build's answers, in English (cmake/Messages.cmake) whatever the locale.
unset LC_ALL LC_MESSAGES LANGUAGE
export LANG=C.UTF-8
scratch=$(mktemp -d /tmp/modules-test-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

# The tree as it stands, without its builds, and a program of the learner's
# that draws a circle, under a name the list does not hold yet.
tree=$scratch/tree
mkdir -p "$tree"
tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -C "$tree" -xf -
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
exit $status
