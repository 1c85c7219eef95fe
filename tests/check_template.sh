#!/usr/bin/env bash
# Adds two programs the way the README tells a learner to, in a scratch copy
# of the tree, and checks that everything follows from their folders and
# their lines (programs.list, and startup.list for their start-up), whatever
# their number: they build, the READMEs count them and give each its row,
# the gallery takes their pictures, each gets a test of its own
# (program_<name>), and the completeness check and the normal build's tests
# pass. The template's own words are the README's: twelve fields.
#
#   check_template.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# One locale for all it runs, whatever the machine's (the tests in the
# copy set their own too).
unset LC_ALL LC_MESSAGES LANGUAGE
export LANG=C.UTF-8
scratch=$(mktemp -d /tmp/template-test-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

# The tree as it stands, without its builds.
tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -C "$scratch" -xf -
cd "$scratch"

# The template says what the README's step 2 says.
grep -q "twelve fields" README.md || fail "the README's step 2 does not say twelve fields"
tr -s ' \n/' ' ' <programs/template/main.cpp | grep -q "twelve fields" ||
    fail "the template does not say that a line has twelve fields, as the README does"

# As the README says: copy the template, name it, add its line; twice, under
# names the list does not hold yet (a learner's tree may have a my_game).
added=()
for name in my_game my_maze; do
    while grep -q "^$name " programs/programs.list || [ -e "programs/$name" ]; do name=${name}_x; done
    added+=("$name")
    cp -r programs/template "programs/$name"
    sed -i "s/^\/\/ my_program:/\/\/ $name:/" "programs/$name/main.cpp"
    echo "$name | console | | | An empty window to start from. | Escape quits. | Change it. | the template, started as a new program. | dark | Une fenêtre vide pour commencer. | Échap quitte. | Changez-la." \
        >>programs/programs.list
    # Its start-up: the template's three lines, as startup.list's header shows them.
    sed -n 's/^#   my_game | /'"$name"' | /p' programs/startup.list >>programs/startup.list
done
grep -q "^${added[0]} | ERREUR | al_create_display | al_create_display() | none\$" programs/startup.list ||
    fail "programs/startup.list's header does not show the template's three lines"
cmake -P tools/programs.cmake
. tools/lib/programs.sh
count=$(program_names | wc -l)
for name in "${added[@]}"; do
    row=$(program_names | grep -nx "$name" | cut -d: -f1)
    grep -qF "| $row | \`$name\` (console) | [\`programs/$name/main.cpp\`]" README.md ||
        fail "README.md's table has no row $row for $name"
    grep -qF "| $row | \`$name\` (console) | [\`programs/$name/main.cpp\`]" README.fr.md ||
        fail "README.fr.md's table has no row $row for $name"
done
# The count, in words, where the READMEs open.
words_en=(0 One Two Three Four Five Six Seven Eight Nine Ten Eleven Twelve Thirteen Fourteen Fifteen Sixteen
    Seventeen Eighteen Nineteen Twenty)
words_fr=(0 Un Deux Trois Quatre Cinq Six Sept Huit Neuf Dix Onze Douze Treize Quatorze Quinze Seize Dix-sept
    Dix-huit Dix-neuf Vingt)
[ "$count" -le 20 ] || { words_en[$count]=$count; words_fr[$count]=$count; }
grep -q "^${words_en[$count]} small, independent teaching programs" README.md ||
    fail "README.md does not open with ${words_en[$count]} programs: $(grep -m1 'teaching programs' README.md)"
grep -q "^${words_fr[$count]} petits programmes" README.fr.md ||
    fail "README.fr.md does not open with ${words_fr[$count]} programmes: $(grep -m1 'petits programmes' README.fr.md)"

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLESSONS_TESTS=ON -DLESSONS_WERROR=ON >/dev/null
cmake --build build/test -j "$(nproc)" >/dev/null || { echo "FAIL: the tree with ${added[*]} does not build"; exit 1; }
for name in "${added[@]}"; do
    [ -x "build/test/bin/$name" ] || fail "no $name program built"
done

# Their pictures, with the gallery just built (tools/gallery.sh my_game
# would build one of its own first).
tools/gallery.sh --binary build/test/bin/gallery "${added[@]}"
for name in "${added[@]}"; do
    [ -f "docs/$name.png" ] || fail "the gallery made no docs/$name.png"
    (cd build/test && ctest -N -R "^program_$name\$" | grep -q "Total Tests: 1") || fail "$name has no test program_$name"
done

jobs=$(nproc)
[ "$jobs" -ge 2 ] || jobs=2
# The tests a build of another Allegro runs (the "version" test preset): all
# but the Wayland and Windows ones and those that copy the tree again.
ctest --preset version --test-dir build/test -j "$jobs" ||
    fail "the normal build's tests fail with ${added[*]} added"
exit $status
