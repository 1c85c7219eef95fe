#!/usr/bin/env bash
# Adds a program the way the README tells a learner to, in a scratch copy of
# the tree, and checks that everything follows from its folder and its line:
# it builds, the README's table names it, the gallery takes its picture, and
# the completeness check and the normal build's tests pass.
#
#   check_template.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d /tmp/template-test-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

# The tree as it stands, without its builds.
tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -C "$scratch" -xf -
cd "$scratch"

# As the README says: copy the template, name it, add its line.
cp -r tools/template programs/my_game
sed -i 's/^\/\/ my_program:/\/\/ my_game:/' programs/my_game/main.cpp
echo "my_game | console | | | An empty window to start from. | Escape quits. | Change it. | the template, started as a new program. | dark | Une fenêtre vide pour commencer. | Échap quitte. | Changez-la." \
    >>programs/programs.list
cmake -P tools/programs.cmake
grep -qF '| 9 | `my_game` (console) | [`programs/my_game/main.cpp`]' README.md || fail "the README's table has no row for my_game"

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLESSONS_TESTS=ON -DLESSONS_WERROR=ON >/dev/null
cmake --build build/test -j "$(nproc)" >/dev/null || { echo "FAIL: the tree with my_game does not build"; exit 1; }
[ -x build/test/bin/my_game ] || fail "no my_game program built"

# Its picture, with the gallery just built (tools/gallery.sh my_game would
# build one of its own first).
tools/gallery.sh --binary build/test/bin/gallery my_game
[ -f docs/my_game.png ] || fail "the gallery made no docs/my_game.png"

jobs=$(nproc)
[ "$jobs" -ge 2 ] || jobs=2
(cd build/test && ctest --output-on-failure --label-exclude 'wayland|template|windows' -j "$jobs") ||
    fail "the normal build's tests fail with my_game added"
exit $status
