#!/usr/bin/env bash
# Installs what the tests need, builds everything twice (warnings as errors;
# then with AddressSanitizer and UndefinedBehaviorSanitizer), and runs every
# test of both builds, side by side, each test program under a private
# virtual X server of its own. The normal build's Wayland tests then run
# under a private GNOME compositor (mutter).
#
#   tools/test.sh               both builds, then the Wayland tests
#   tools/test.sh --fast        the normal build only, then the Wayland tests
#
# With ALLEGRO_SOURCES set to Allegro source archives (or folders), a
# version lane follows: for each, the normal build's tests run again against
# an Allegro built from it (-DLESSONS_ALLEGRO_SOURCE), so that the versions
# the README claims are the ones tested; then the Windows build
# (tools/build-windows.sh, with MinGW-w64) against the last of them, the
# checks of its executables, and their tests under Wine
# (tests/windows/run.sh). With SDL_SOURCE set too (an SDL2 source archive),
# the web build follows (tools/build-web.sh) and its pages are tested in
# headless Chromium (tests/web/run.sh). Each lane's time is printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/lib/packages.sh"
. "$root/tools/lib/configure.sh"
. "$root/tools/lib/usage.sh"

usage="usage: tools/test.sh [--fast]   (--fast: the normal build only, without the sanitizer build)"
builds="test sanitize"
for argument in "$@"; do
    case $argument in
    --fast) builds="test" ;;
    -h | --help) echo "$usage"; exit 0 ;;
    -*) usage_error "unknown option '$argument'" ;;
    *) usage_error "unexpected argument '$argument'" ;;
    esac
done

need_packages --for "the build and the tests (Xvfb, XTEST, GoogleTest)" $build_packages $test_packages
need_packages --no-recommends --for "the Wayland tests and the gallery (mutter, openbox)" $wayland_packages $window_manager_packages

# Each test program starts an X server of its own, so they run side by side.
jobs=$(nproc)
[ "$jobs" -ge 2 ] || jobs=2

status=0
# What this run starts, it stops: the end of the run looks for X servers'
# lock files made since this mark whose server has gone.
run_mark=$(mktemp /tmp/lesson-test-run-XXXXXX)
. "$root/tools/lib/at_exit.sh"
at_exit "rm -f $run_mark"
lane_start=$SECONDS
lane_done() { echo "== $1: $((SECONDS - lane_start)) s"; lane_start=$SECONDS; }
for kind in $builds; do
    dir="$root/build/$kind"
    flags=(-DLESSONS_TESTS=ON -DLESSONS_WERROR=ON)
    if [ "$kind" = sanitize ]; then
        flags+=(-DLESSONS_SANITIZE=ON)
        # The call hook is preloaded ahead of the sanitizer runtime; exit
        # codes of their own keep a report apart from the programs' status 1.
        export ASAN_OPTIONS="verify_asan_link_order=0:detect_leaks=1:exitcode=86"
        # The path in double quotes: the sanitizers split their options at
        # blanks and colons, and a folder's name may hold blanks.
        export LSAN_OPTIONS="suppressions=\"$root/tests/lsan.supp\":print_suppressions=0"
        export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=87"
    fi
    echo "== $kind build"
    configure_build "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${flags[@]}"
    cmake --build "$dir" -j "$(nproc)"
    echo "== $kind tests"
    (cd "$dir" && ctest --output-on-failure --label-exclude 'wayland|windows' -j "$jobs") || status=1
    lane_done "$kind build and tests"
done
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

echo "== Wayland tests (GNOME's compositor, mutter, with Xwayland)"
. "$root/tools/lib/wayland.sh"
(cd "$root/build/test" &&
    env "${wayland_env[@]}" LESSONS_TEST_DISPLAY=current ctest --output-on-failure --label-regex wayland) || status=1
stop_wayland
lane_done "Wayland tests"

if [ -z "${ALLEGRO_SOURCES:-}" ]; then
    echo "== Allegro versions: skipped (set ALLEGRO_SOURCES to source archives to test against them)"
fi
for source in ${ALLEGRO_SOURCES:-}; do
    version=$(basename "$source")
    version=${version%.tar.gz}
    dir="$root/build/version-$version"
    echo "== $version: Allegro built from $source, the normal build's tests"
    configure_build "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLESSONS_TESTS=ON -DLESSONS_WERROR=ON \
        "-DLESSONS_ALLEGRO_SOURCE=$(realpath "$source")"
    cmake --build "$dir" -j "$(nproc)" >/dev/null
    # The scratch-copy tests build with the installed Allegro: the lanes
    # above ran them.
    (cd "$dir" && ctest --output-on-failure --label-exclude 'wayland|template|windows' -j "$jobs") || status=1
    lane_done "$version"
done

# The Windows build, against the last (newest) archive given.
if [ -n "${ALLEGRO_SOURCES:-}" ]; then
    newest=${ALLEGRO_SOURCES##* }
    echo "== Windows build (MinGW-w64, Allegro built statically from $newest)"
    if "$root/tools/build-windows.sh" "$newest"; then
        bash "$root/tests/check_windows.sh" "$root/build/windows" || status=1
        lane_done "Windows build"
        echo "== Windows tests (the executables under Wine)"
        "$root/tests/windows/run.sh" || status=1
        lane_done "Windows tests under Wine"
    else
        status=1
        lane_done "Windows build"
    fi
else
    echo "== Windows build: skipped (set ALLEGRO_SOURCES to source archives to build it)"
fi

# The web build, against the newest Allegro archive and SDL_SOURCE.
if [ -n "${ALLEGRO_SOURCES:-}" ] && [ -n "${SDL_SOURCE:-}" ]; then
    echo "== Web build (Emscripten, Allegro from $newest on SDL2 from $SDL_SOURCE)"
    if "$root/tools/build-web.sh" "$newest" "$SDL_SOURCE"; then
        lane_done "Web build"
        echo "== Web tests (Chromium and Firefox ESR)"
        "$root/tests/web/run.sh" || status=1
        lane_done "Web tests"
    else
        status=1
        lane_done "Web build"
    fi
else
    echo "== Web build: skipped (set ALLEGRO_SOURCES and SDL_SOURCE to source archives to build it)"
fi

# Nothing left behind: no lock file of an X server that has gone.
for lock in /tmp/.X*-lock; do
    [ -f "$lock" ] && [ "$lock" -nt "$run_mark" ] || continue
    owner=$(tr -dc '0-9' <"$lock" 2>/dev/null || true)
    if [ -z "$owner" ] || ! kill -0 "$owner" 2>/dev/null; then
        echo "FAIL: $lock was left behind by an X server this run started" >&2
        status=1
    fi
done
exit $status
