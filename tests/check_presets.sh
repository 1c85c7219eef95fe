#!/usr/bin/env bash
# The presets an IDE offers, used from a clean copy of the tree as an IDE
# does, in a folder whose name holds a blank and an apostrophe, as a
# learner's may: the run, test and sanitize presets configure and build (the
# version preset is the Allegro archives' lanes' own), the test presets
# run tests (one routine's unit test, a program of a single file: the whole
# suite runs elsewhere, on the test preset's own build), and each test
# preset picks the tests its lane runs, by their labels.
#
#   check_presets.sh
set -euo pipefail
. "$(dirname "$0")/lib/check.sh"
check_scratch presets-test
tree="$scratch/Cours d'info"
mkdir "$tree"
check_copy_tree "$tree"
cd "$tree"
jobs=$(nproc)

cmake --preset run >/dev/null
cmake --build --preset run -j "$jobs" >/dev/null
for file in skeleton sprite_bounce all_sprites.bmp; do
    [ -e "build/run/bin/$file" ] || { echo "FAIL: the run preset made no build/run/bin/$file"; exit 1; }
done
echo "ok run preset: build/run/bin"

# The sanitized tests read the sanitizers' settings from their preset: a
# setting the sanitizer cannot read (a path with a blank, unquoted) stops
# every sanitized program at its start.
for preset in test sanitize; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs" --target collision_test >/dev/null
    if ! ctest --preset "$preset" -R '^collision_test$' >"$scratch/$preset.log" 2>&1; then
        sed 's/^/    /' "$scratch/$preset.log"
        fail "ctest --preset $preset"
    elif ! grep -q "100% tests passed, 0 tests failed out of 1" "$scratch/$preset.log"; then
        sed 's/^/    /' "$scratch/$preset.log"
        fail "ctest --preset $preset ran other than collision_test"
    else
        echo "ok $preset preset"
    fi
done

# ctest takes a test preset's folder from its configure preset once that
# folder is there, whatever --test-dir names: the version test preset must
# run in the version build's folder, where tools/test.sh builds each
# archive's programs, not in the test build's (the installed Allegro's
# programs, tried again).
mkdir -p build/version
project=$(ctest --preset version --test-dir "$tree/build/test" -N 2>/dev/null | sed -n 's/^Test project //p' || true)
if [ "$project" = "$tree/build/version" ]; then
    echo "ok version test preset: in build/version"
else
    fail "the version test preset runs in ${project:-no folder}, not in build/version"
fi
rm -rf build/version

# Which tests each test preset of tools/test.sh's lanes picks (-N: listed,
# not run), on the test build: test preset | a test it runs | one it leaves.
# (ctest makes the version test preset's folder, its Testing/, even when it
# lists another: left there, the next listing would read that empty folder.)
listed() {
    ctest --preset "$1" --test-dir "$tree/build/test" -N 2>/dev/null | sed -n 's/^ *Test *#[0-9]*: //p'
    rm -rf "$tree/build/version"
}
while IFS='|' read -r preset runs leaves; do
    [ -n "$preset" ] || continue
    tests=$(listed "$preset" || true)
    if ! grep -qx "$runs" <<<"$tests"; then
        fail "the $preset test preset does not pick $runs: ${tests//$'\n'/ }"
    elif grep -qx "$leaves" <<<"$tests"; then
        fail "the $preset test preset picks $leaves"
    else
        echo "ok $preset test preset: $(wc -l <<<"$tests") tests, $runs without $leaves"
    fi
done <<'CASES'
test|skeleton_test|wayland_test
test|startup_test|windows_test
test|commands_test|wayland_test
sanitize|skeleton_test|commands_test
sanitize|startup_test|program_files_test
version|skeleton_test|template_test
version|startup_test|folder_names_test
version|collision_test|windows_test
wayland|wayland_test|skeleton_test
windows|windows_test|skeleton_test
CASES
exit "$status"
