#!/usr/bin/env bash
# Adds two programs the way the README tells a learner to, in a scratch copy
# of the tree, the second one paced by al_rest() as the template's "Loop:"
# line offers, and checks that everything follows from their folders and
# their lines (programs.list, and startup.list for their start-up), whatever
# their number: they build, the READMEs count them and give each its row,
# the gallery takes sound pictures of them, and the tests that take every
# program from the list pass for them: the completeness check, the test of
# its own each gets (program_<name>), its start-up steps made to fail one at
# a time (startup_test) and its X server going away (surroundings_test,
# which takes the pace from the program's header). The template's own words
# are the README's: twelve fields.
#
# Only what those tests need is built in the copy, and only the tests about
# the added programs run there: the normal build's run tests the others.
#
#   check_template.sh
set -euo pipefail
. "$(dirname "$0")/lib/check.sh"
check_scratch template-test
check_copy_tree "$scratch"
cd "$scratch"

# The template says what the README's step 2 says.
grep -q "twelve fields" README.md || fail "the README's step 2 does not say twelve fields"
tr -s ' \n/' ' ' <programs/template/main.cpp | grep -q "twelve fields" ||
    fail "the template does not say that a line has twelve fields, as the README does"

# As the README says: copy the template, name it, add its line; twice, under
# names the list does not hold yet (a learner's tree may have a my_game).
# The second rests 1/60 s after each flip, and its header says so.
added=()
for name in my_game my_paced; do
    while grep -q "^$name " programs/programs.list || [ -e "programs/$name" ]; do name=${name}_x; done
    added+=("$name")
    cp -r programs/template "programs/$name"
    sed -i "s/^\/\/ my_program:/\/\/ $name:/" "programs/$name/main.cpp"
    if [ ${#added[@]} -eq 2 ]; then
        sed -i -e 's|^// Loop: .*|// Loop:    paced by al_rest(1.0 / 60.0) after each flip: some 60 passes a second.|' \
            -e 's|^        al_flip_display();$|&\n        al_rest(1.0 / 60.0);|' "programs/$name/main.cpp"
        if ! grep -q '^        al_rest(1.0 / 60.0);$' "programs/$name/main.cpp" ||
            ! grep -q '^// Loop:    paced' "programs/$name/main.cpp"; then
            fail "the template has no \"// Loop:\" line or no al_flip_display() in its loop to pace $name with"
        fi
    fi
    echo "$name | console | | | An empty window to start from. | Escape quits. | Change it. | the template, started as a new program. | dark | Une fenêtre vide pour commencer. | Échap quitte. | Changez-la." \
        >>programs/programs.list
    # Its start-up: the template's three lines, as startup.list's header shows them.
    startup=$(sed -n 's/^#   my_game | /'"$name"' | /p' programs/startup.list)
    printf '%s\n' "$startup" >>programs/startup.list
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
[ "$count" -le 20 ] || { words_en[count]=$count; words_fr[count]=$count; }
grep -q "^${words_en[$count]} small, independent teaching programs" README.md ||
    fail "README.md does not open with ${words_en[$count]} programs: $(grep -m1 'teaching programs' README.md)"
grep -q "^${words_fr[$count]} petits programmes" README.fr.md ||
    fail "README.fr.md does not open with ${words_fr[$count]} programmes: $(grep -m1 'petits programmes' README.fr.md)"

# The test build's options, without the optimiser (which the build of the
# normal tree has run over every file, the template's included): what is
# tried here is that the tree takes the programs in; unoptimised, and with
# Ninja when it is installed, this build takes half the time.
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja) # as tools/test.sh builds, when it can
cmake -S . -B build/test "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DLESSONS_TESTS=ON -DLESSONS_WERROR=ON >/dev/null
# The added programs, and the test programs that read the list (programs.h).
tests=(listed_program_test startup_test surroundings_test gallery)
cmake --build build/test -j "$(nproc)" --target "${added[@]}" "${tests[@]}" >/dev/null ||
    { echo "FAIL: the tree with ${added[*]} does not build"; exit 1; }
for name in "${added[@]}"; do
    [ -x "build/test/bin/$name" ] || fail "no $name program built"
done

# Their pictures, with the gallery just built (tools/gallery.sh my_game
# would build one of its own first): into docs/, as a learner makes them,
# and sound ones, as the gallery's test sees them (those very pictures,
# not taken a second time).
tools/gallery.sh --binary build/test/bin/gallery "${added[@]}"
for name in "${added[@]}"; do
    [ -f "docs/$name.png" ] || fail "the gallery made no docs/$name.png"
done
bash tests/check_gallery.sh --in docs "${added[@]}" || fail "the gallery's pictures of ${added[*]}"

# Their tests: program_<name> and the completeness check through ctest, the
# cases of the list's tables that are theirs by their names.
jobs=$(nproc)
[ "$jobs" -ge 2 ] || jobs=2
pattern="^(programs_complete$(printf '|program_%s' "${added[@]}"))\$"
(cd build/test && ctest -R "$pattern" -j "$jobs" --output-on-failure) >"$scratch/ctest.log" 2>&1 || true
if grep -q "^100% tests passed, 0 tests failed out of $((${#added[@]} + 1))\$" "$scratch/ctest.log"; then
    echo "ok programs_complete and program_<name> for ${added[*]}"
else
    sed 's/^/    /' "$scratch/ctest.log"
    fail "programs_complete and program_<name> with ${added[*]} added"
fi
# test program | its cases for one program (@: the program's name) | how many a program has at least
while IFS='|' read -r program filter least; do
    [ -n "$program" ] || continue
    cases=""
    for name in "${added[@]}"; do cases+="${cases:+:}${filter//@/$name}"; done
    code=0
    "build/test/bin/$program" --gtest_filter="$cases" >"$scratch/$program.log" 2>&1 || code=$?
    ran=$(sed -n 's/^\[==========\] \([0-9]*\) tests\{0,1\} from .* ran\..*/\1/p' "$scratch/$program.log")
    if [ $code -ne 0 ]; then
        sed 's/^/    /' "$scratch/$program.log"
        fail "$program fails for ${added[*]}"
    elif [ "${ran:-0}" -lt $((least * ${#added[@]})) ]; then
        fail "$program ran ${ran:-0} cases for ${added[*]}, not $least each"
    else
        echo "ok $program: $ran cases for ${added[*]}"
    fi
done <<'CASES'
startup_test|EveryStep/StartupFailure.*/@_step*|3
surroundings_test|EveryProgram/DisplayLost.*/@|3
CASES
exit "$status"
