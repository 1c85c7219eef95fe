#!/usr/bin/env bash
# Runs the Windows programs of the zip that tools/build-windows.sh made,
# unpacked as a learner would, under Wine, and tests them as the Linux
# programs are tested: the tests of a test preset (its label filter picks
# windows_test) in a test build, in a private virtual X server, with a
# private Wine prefix inside build/ and one Wine server kept for the whole
# run. Stops everything it started.
#
#   tests/windows/run.sh <test preset> <test build>
#       (after tools/build-windows.sh and that build; tools/test.sh's
#       windows lane runs "tests/windows/run.sh windows build/test")
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tools/lib/messages.sh"
. "$root/tools/lib/packages.sh"
. "$root/tools/lib/archive.sh"
[ $# -eq 2 ] || { say usage_windows_tests; exit 2; }
preset=$1
tests=$(realpath -m "$2")
need_packages --no-recommends --for for_windows_tests "${wine_packages[@]}"

zip="$root/build/windows/allegro-lessons-windows.zip"
[ -x "$tests/bin/windows_test" ] || { say test_no_test_build "$tests"; exit 2; }
[ -f "$zip" ] || { say test_no_windows_build "$root/build/windows"; exit 2; }

# The programs as a learner gets them: the zip, unpacked into a folder whose
# name has a blank and an apostrophe, as "C:\Users\Jean Dupont\Documents" may.
unpacked="$root/build/windows/test/Documents de l'élève"
rm -rf "$unpacked"
mkdir -p "$unpacked"
(cd "$unpacked" && archive xf "$zip")
bin="$unpacked/allegro-lessons"
[ -f "$bin/skeleton.exe" ] || { say test_zip_lacks "$zip"; exit 1; }

# The helper that reads Windows controls' texts for the tests, built by the
# Windows build (tests/windows/CMakeLists.txt).
cmake --build "$root/build/windows" --target wintool >/dev/null
wintool="$root/build/windows/test/wintool.exe"

. "$root/tools/lib/xvfb.sh"
export WINEPREFIX="$root/build/windows/wine-prefix"
# No Mono and no Gecko: nothing here needs .NET or a web view, and Wine
# would otherwise offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=-all
# The server keeps its socket in a folder of its own, "wine-XXXXXX" under
# $TMPDIR (or /tmp), which the prefix's file "wineserver" names and which
# the server leaves behind when it stops: it goes with the server (and the
# file with it: the next server makes a folder of a new name).
. "$root/tests/windows/wine_server.sh"
stop_wine() {
    local folder
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    folder=$(wine_server_folder "$WINEPREFIX")
    [ -z "$folder" ] || rm -rf "$folder"
    rm -f "$WINEPREFIX/wineserver"
}
at_exit stop_wine
# One server for the prefix's making and every program of the run, so that
# each starts quickly.
# (A server left by an earlier run that was cut short would refuse it.)
mkdir -p "$WINEPREFIX"
stop_wine
wineserver -p
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    message test_making_wine_prefix "$WINEPREFIX"
    wineboot --init >"$root/build/windows/wineboot.log" 2>&1 ||
        { cat "$root/build/windows/wineboot.log"; exit 1; }
fi
# The tests of the test preset (CMakePresets.json), which picks them by
# their label.
(cd "$root" && LESSONS_TEST_DISPLAY=current LESSONS_WINDOWS_BIN="$bin" LESSONS_WINTOOL="$wintool" \
    ctest --preset "$preset" --test-dir "$tests")
