#!/usr/bin/env bash
# tools/run.sh and its build folder, in a scratch copy of the tree (a fresh
# checkout): runs started at once all build and run the program, one after
# the other (they fought over the folder: "Permission denied",
# CMake's and ar's errors); then, with the build folder read-only, the
# program still runs while nothing needs building, and once something does
# the run says so in one sentence, as it does in a read-only copy of the
# project that has no build folder yet.
#
# The runs have no desktop (DISPLAY unset): the program then ends at once
# with status 1, and run.sh's line "No desktop could be reached" shows that
# it was built and started.
#
# Between the two: a rerun configures only when the folder needs it.
#
#   check_build_folder.sh
set -uo pipefail
. "$(dirname "$0")/lib/check.sh"
work=$(mktemp -d /tmp/lesson-build-folder-XXXXXX)
tree="$work/tree"
build="$tree/build/run"
trap 'umount "$build" 2>/dev/null; chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT

mkdir -p "$tree"
check_copy_tree "$tree"

run() { # run <log>: tools/run.sh skeleton without a desktop, its stderr in <log>
    env -u DISPLAY -u WAYLAND_DISPLAY "$tree/tools/run.sh" skeleton >/dev/null 2>"$1"
}
ran() { # ran <status> <log>: the program was built and started
    [ "$1" -eq 1 ] && grep -q "No desktop could be reached" "$2"
}

# Three at once, in the fresh copy (before each configure and build took
# the folder in turn, at least one of three failed in every round tried).
pids=()
for which in 1 2 3; do
    run "$work/run-$which.log" &
    pids+=($!)
done
for which in 1 2 3; do
    wait "${pids[which - 1]}"
    code=$?
    if ran $code "$work/run-$which.log"; then
        echo "ok runs at once: run $which built and ran the program$(grep -q 'waiting' "$work/run-$which.log" && echo ', after waiting')"
    else
        fail "runs at once: run $which ended with $code, said:"
        grep -v '^\[' "$work/run-$which.log" | head -n 8 | sed 's/^/    /'
    fi
done

# A rerun configures only when the folder needs it: with nothing changed CMake
# does not run (its stamp, CMakeFiles/cmake.check_cache, written at every
# configure, stays as it was); an addon's header newly included in a program
# (a change CMake's own check does not see) configures again, and the
# configure's refusal comes as it would on a first build; a folder that make
# was building is made afresh for Ninja, when Ninja is installed.
configured() { # configured <marker>: CMake configured the folder since the marker
    [ "$build/CMakeFiles/cmake.check_cache" -nt "$1" ]
}
# (Nothing changed: the stamp's own time, to the nanosecond, must stay. Made
# older than the files CMake read, as below, it would itself send make's
# check of the build, without Ninja, to configure again.)
stamp_time() { stat -c %.9Y "$build/CMakeFiles/cmake.check_cache"; }
stamp=$(stamp_time)
run "$work/rerun.log"
code=$?
if ran $code "$work/rerun.log" && [ "$(stamp_time)" = "$stamp" ]; then
    echo "ok a rerun with nothing changed: the program ran, nothing configured"
else
    fail "a rerun with nothing changed: status $code, configured: $([ "$(stamp_time)" != "$stamp" ] && echo yes || echo no), said:"
    grep -v '^\[' "$work/rerun.log" | head -n 8 | sed 's/^/    /'
fi
main="$tree/programs/skeleton/main.cpp"
cp "$main" "$work/main.cpp"
sed -i 's|^#include <allegro5/allegro.h>$|&\n#include <allegro5/allegro_primitives.h>|' "$main"
run "$work/include.log"
code=$?
if [ $code -eq 1 ] && grep -q "skeleton includes allegro5/allegro_primitives.h, so its addons field must name primitives" "$work/include.log"; then
    echo "ok an addon's header newly included: configured again, refused: $(grep -m 1 'includes allegro5' "$work/include.log")"
else
    fail "an addon's header newly included: status $code, said:"
    grep -v '^\[' "$work/include.log" | head -n 8 | sed 's/^/    /'
fi
cp "$work/main.cpp" "$main"
# A checked step added to main.cpp without its line in startup.list: the
# run names it, with the line to add, in the learner's language, and still
# builds and runs the program.
sed -i 's|^        fatal_error("al_install_keyboard()");$|&\n    if (!al_install_mouse())\n        fatal_error("al_install_mouse()");|' "$main"
while IFS='|' read -r locale want; do
    code=0
    env -u DISPLAY -u WAYLAND_DISPLAY LANG="$locale" "$tree/tools/run.sh" skeleton >/dev/null 2>"$work/step.log" || code=$?
    if [ $code -eq 1 ] && grep -qxF "$want" "$work/step.log"; then
        echo "ok a checked step with no line ($locale): $want"
    else
        fail "a checked step with no line ($locale): status $code, not '$want', but:"
        grep -v '^\[' "$work/step.log" | head -n 8 | sed 's/^/    /'
    fi
done <<'STEP'
C.UTF-8|skeleton: fatal_error("al_install_mouse()") has no line in programs/startup.list: add one, in the order main runs the steps: skeleton | ERREUR | al_install_mouse | al_install_mouse() | none
fr_FR.UTF-8|skeleton : fatal_error("al_install_mouse()") n'a pas de ligne dans programs/startup.list : ajoutez-en une, dans l'ordre où main fait les étapes : skeleton | ERREUR | al_install_mouse | al_install_mouse() | none
STEP
cp "$work/main.cpp" "$main"
# A teacher's update unpacked over the built tree keeps the archive's dates:
# skeleton renamed skeleton2 in both lists and its folder, the lists dated
# 2020. The rerun reads them by their content, configures and runs it.
cp "$tree/programs/programs.list" "$tree/programs/startup.list" "$work/"
sed -i 's/^skeleton /skeleton2 /' "$tree/programs/programs.list" "$tree/programs/startup.list"
mv "$tree/programs/skeleton" "$tree/programs/skeleton2"
touch -d 2020-01-01 "$tree/programs/programs.list" "$tree/programs/startup.list"
code=0
env -u DISPLAY -u WAYLAND_DISPLAY "$tree/tools/run.sh" skeleton2 >/dev/null 2>"$work/renamed.log" || code=$?
if ran $code "$work/renamed.log"; then
    echo "ok an update with old dates: skeleton renamed skeleton2 was configured, built and ran"
else
    fail "an update with old dates: skeleton renamed skeleton2: status $code, said:"
    grep -v '^\[' "$work/renamed.log" | head -n 8 | sed 's/^/    /'
fi
mv "$tree/programs/skeleton2" "$tree/programs/skeleton"
cp "$work/programs.list" "$work/startup.list" "$tree/programs/"
# The same with no folder renamed, only a line's text: CMake's own check,
# which goes by dates, would not see it.
run "$work/before-text.log" || true
touch -d '1 minute ago' "$work/marker"
touch -d "2 minutes ago" "$build/CMakeFiles/cmake.check_cache"
sed -i 's/^\(skeleton | console | \)/\1image /' "$tree/programs/programs.list"
touch -d 2020-01-01 "$tree/programs/programs.list"
code=0
run "$work/text.log" || code=$?
if ran $code "$work/text.log" && configured "$work/marker" && grep -q '^skeleton | console | image' "$tree/programs/programs.list"; then
    echo "ok an update with old dates: a line's addons changed, configured again, the program ran"
else
    fail "an update with old dates: a line's addons changed: status $code, configured: $(configured "$work/marker" && echo yes || echo no), said:"
    grep -v '^\[' "$work/text.log" | head -n 8 | sed 's/^/    /'
fi
cp "$work/programs.list" "$tree/programs/"
if command -v ninja >/dev/null 2>&1; then
    rm -rf "$build"
    cmake -S "$tree" -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    run "$work/make.log"
    code=$?
    if ran $code "$work/make.log" && grep -q "was made for make; it is made afresh for Ninja" "$work/make.log" &&
        grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$build/CMakeCache.txt"; then
        echo "ok a folder make was building: made afresh for Ninja, the program ran"
    else
        fail "a folder make was building: status $code, said:"
        grep -v '^\[' "$work/make.log" | head -n 8 | sed 's/^/    /'
    fi
fi
run "$work/rebuilt.log" || true

# The build folder read-only: a read-only mount of it (or, where nothing can
# be mounted and we are not root, the folder's permissions).
if mount --bind "$build" "$build" 2>/dev/null && mount -o remount,bind,ro "$build" 2>/dev/null; then
    how="a read-only mount"
elif [ "$(id -u)" -ne 0 ]; then
    chmod -R a-w "$build"
    how="its permissions"
else
    umount "$build" 2>/dev/null
    echo "skipped the read-only build folder: nothing can be mounted here, and root writes whatever the permissions"
    exit "$status"
fi
run "$work/read-only.log"
code=$?
if ran $code "$work/read-only.log" && ! grep -q -i "cmake\|error" "$work/read-only.log"; then
    echo "ok read-only build folder ($how), nothing to build: the program ran"
else
    fail "read-only build folder ($how), nothing to build: status $code, said:"
    head -n 8 "$work/read-only.log" | sed 's/^/    /'
fi
touch "$tree/programs/skeleton/main.cpp"
run "$work/stale.log"
code=$?
if [ $code -eq 1 ] && [ "$(wc -l <"$work/stale.log")" -eq 1 ] && grep -q "is read-only" "$work/stale.log"; then
    echo "ok read-only build folder ($how), a source changed: $(cat "$work/stale.log")"
else
    fail "read-only build folder ($how), a source changed: status $code, said:"
    head -n 8 "$work/stale.log" | sed 's/^/    /'
fi

# A read-only copy of the project with no build folder yet: the same
# sentence, not mkdir's.
if [ "$how" = "a read-only mount" ]; then
    umount "$build"
    rm -rf "$tree/build"
    mount --bind "$tree" "$tree" && mount -o remount,bind,ro "$tree"
    run "$work/no-build.log"
    code=$?
    umount "$tree"
    if [ $code -eq 1 ] && [ "$(wc -l <"$work/no-build.log")" -eq 1 ] && grep -q "is read-only" "$work/no-build.log"; then
        echo "ok read-only copy, no build folder yet: $(cat "$work/no-build.log")"
    else
        fail "read-only copy, no build folder yet: status $code, said:"
        head -n 8 "$work/no-build.log" | sed 's/^/    /'
    fi
fi
exit "$status"
