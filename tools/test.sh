#!/usr/bin/env bash
# Installs what the tests need, builds everything twice (warnings as errors;
# then with AddressSanitizer and UndefinedBehaviorSanitizer), and runs every
# test of both builds under a private virtual X server.
#
#   tools/test.sh               both builds
#   tools/test.sh --fast        the normal build only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/packages.sh"

builds="test sanitize"
[ "${1:-}" = "--fast" ] && builds="test"

need_packages $build_packages $test_packages

# A private X server on a free display number, stopped whatever happens.
xvfb_pid=""
stop_xvfb() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap stop_xvfb EXIT
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp -noreset 2>/dev/null & echo "pid $!"; wait)
read -r _ xvfb_pid <&3
read -r number <&3
export DISPLAY=":$number"
echo "Virtual X server on $DISPLAY"

# GTK would otherwise look for an accessibility bus and warn on standard error.
export NO_AT_BRIDGE=1

status=0
for kind in $builds; do
    dir="$root/build/$kind"
    flags=(-DLESSONS_TESTS=ON -DLESSONS_WERROR=ON)
    if [ "$kind" = sanitize ]; then
        flags+=(-DLESSONS_SANITIZE=ON)
        # The call hook is preloaded ahead of the sanitizer runtime; exit
        # codes of their own keep a report apart from the programs' status 1.
        export ASAN_OPTIONS="verify_asan_link_order=0:detect_leaks=1:exitcode=86"
        export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
        export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=87"
    fi
    echo "== $kind build"
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${flags[@]}" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
    echo "== $kind tests"
    (cd "$dir" && ctest --output-on-failure) || status=1
done
exit $status
