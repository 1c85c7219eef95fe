#!/usr/bin/env bash
# The presets an IDE offers, used from a clean copy of the tree as an IDE
# does: each Linux preset configures and builds, and the test presets run
# tests (the routines' unit tests: the whole suite runs elsewhere).
#
#   check_presets.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d /tmp/presets-test-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -C "$scratch" -xf -
cd "$scratch"
jobs=$(nproc)

cmake --preset run >/dev/null
cmake --build --preset run -j "$jobs" >/dev/null
for file in skeleton sprite_bounce all_sprites.bmp; do
    [ -e "build/run/bin/$file" ] || { echo "FAIL: the run preset made no build/run/bin/$file"; exit 1; }
done
echo "ok run preset: build/run/bin"

for preset in test sanitize; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs" --target limiter_unit_test collision_test >/dev/null
    ctest --preset "$preset" -R 'limiter_unit_test|collision_test' >"$scratch/$preset.log" ||
        { cat "$scratch/$preset.log"; echo "FAIL: ctest --preset $preset"; exit 1; }
    grep -q "100% tests passed, 0 tests failed out of 2" "$scratch/$preset.log" ||
        { cat "$scratch/$preset.log"; echo "FAIL: ctest --preset $preset ran other than the two tests"; exit 1; }
    echo "ok $preset preset"
done
