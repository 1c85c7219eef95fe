#!/usr/bin/env bash
# Tests the web build that tools/build-web.sh left in build/web: serves the
# folder on 127.0.0.1 only and opens each lesson's page in each browser
# engine of tests/web/engines.list, headless, each driven as its line says
# from npm (no browser download): Debian's Chromium through its DevTools
# protocol and Debian's Firefox ESR through WebDriver BiDi by
# puppeteer-core, Debian's WebKitGTK (Safari's engine: its MiniBrowser)
# through its WebDriver by selenium-webdriver; the last two under a private
# virtual X server (Xvfb): Firefox has no WebGL without one, WebKitGTK no
# headless mode. The cases are node:test's tests (tests/web/*.test.mjs);
# its reporter ends each engine's run with its counts ("pass", "fail",
# "skipped"). The engines run side by side, each one's report shown whole
# once it has ended. Stops everything it started.
#
#   tests/web/run.sh [case ...]      (after tools/build-web.sh)
#   LESSONS_WEB_ENGINES="firefox" tests/web/run.sh    (some engines; default all)
#   LESSONS_WEB_SITE=build/web-assertions tests/web/run.sh
#                                    (another build's pages; default build/web)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tools/lib/messages.sh"
# The list of programs, as its one reader wrote it (build/generated/programs.json).
. "$root/tools/lib/programs.sh"
. "$root/tools/lib/packages.sh"
# The pages are tried at up to 1920 x 1080: WebKitGTK's window must fit the
# virtual screen.
export XVFB_SCREEN=1920x1200x24
# The engines: those LESSONS_WEB_ENGINES names, or every one of the table,
# each known (engine_read says which are).
engines=${LESSONS_WEB_ENGINES:-$(engine_names | tr '\n' ' ')}
for engine in $engines; do
    engine_read "$engine"
done
# The cases named, each known: a case is an "async <name>() {" of a file
# of cases.
known=$(sed -n 's/^  async \([A-Za-z0-9_]*\)() {$/\1/p' "$root"/tests/web/*.test.mjs)
for name in "$@"; do
    grep -qx -- "$name" <<<"$known" || { say web_tests_unknown_case "$name" "$(paste -sd ' ' <<<"$known")"; exit 2; }
done
site=$(realpath -m "${LESSONS_WEB_SITE:-$root/build/web}")
[ -f "$site/index.html" ] || { say web_tests_no_build "$site"; exit 2; }
needs=()
for engine in $engines; do
    engine_needs needs "$engine"
    # Its driver, at the version package.json holds.
    driver=${engine_driver%% *}
    grep -q "\"$driver\":" "$root/tests/web/package.json" || { say web_tests_driver_unpinned "$driver" "$engine"; exit 2; }
done
command -v npm >/dev/null || needs+=(--no-recommends --for for_web_tests_driver nodejs npm)
need_packages "${needs[@]}"

modules="$root/build/web-test"
mkdir -p "$modules"
if ! cmp -s "$root/tests/web/package.json" "$modules/package.json" || [ ! -d "$modules/node_modules/pngjs" ]; then
    cp "$root/tests/web/package.json" "$modules/package.json"
    (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error)
fi
# Chromium's sandbox: as root Chromium cannot have one, and the tests ask for
# none. Any other user needs user namespaces for it (or Debian's
# chromium-sandbox), which a container or a chroot may not give: Chromium
# then stops with "No usable sandbox". The browser opens only the pages this
# run built, served on 127.0.0.1, so the tests then run it without one, and
# say so.
if [ "$(id -u)" -ne 0 ] && [[ " $engines " == *" chromium "* ]]; then
    tried=$(timeout 120 chromium --headless --no-first-run --dump-dom about:blank 2>&1 >/dev/null || true)
    if grep -q 'No usable sandbox' <<<"$tried"; then
        say test_no_sandbox
        export LESSONS_CHROMIUM_NO_SANDBOX=1
    fi
fi
# The engines run side by side, one node process each (its own server, its
# own browser; two for an engine with more cases, below); what each writes
# is kept in a file of its own and shown whole once it has ended, engine
# after engine in the table's order, so that the log reads as if they had
# run one after the other. The engines that need one share one private X
# server.
for engine in $engines; do
    engine_read "$engine"
    [ "$engine_screen" != xvfb ] || [ -n "${xvfb_pid:-}" ] || . "$root/tools/lib/xvfb.sh"
done
. "$root/tools/lib/at_exit.sh"
logs=$(mktemp -d /tmp/lesson-web-tests-XXXXXX)
at_exit "rm -rf '$logs'"
engine_pids=()
# stop_engines <signal>: a TERM, HUP or INT sent to this script stops every
# engine's run, and everything each started (its browser, its driver), at
# once; then the script ends through exit, whose trap stops the X server.
# shellcheck disable=SC2317 # called from the traps below
stop_engines() {
    local pid tries=0 left
    for pid in "${engine_pids[@]}"; do
        # shellcheck disable=SC2046 # one id a word
        kill "-$1" "$pid" $(process_tree "$pid") 2>/dev/null || true
    done
    for pid in "${engine_pids[@]}"; do
        while process_running "$pid"; do
            tries=$((tries + 1))
            if [ "$tries" -eq 100 ]; then
                for left in "${engine_pids[@]}"; do
                    # shellcheck disable=SC2046
                    kill -KILL "$left" $(process_tree "$left") 2>/dev/null || true
                done
            fi
            sleep 0.1
        done
        wait "$pid" 2>/dev/null || true
    done
    engine_pids=()
}
trap 'stop_engines INT; exit 130' INT
trap 'stop_engines TERM; exit 143' TERM
trap 'stop_engines HUP; exit 129' HUP
# A command started with "&" ignores Ctrl-C: env gives it back (coreutils
# 8.31 and later; an older env runs the command as it is, and the stop
# above ends it with SIGKILL).
signals=--default-signal=INT,QUIT
env "$signals" true 2>/dev/null || signals=--
# An engine whose driver can do all that some cases need and the others'
# cannot (a touch screen, the user's media choices: Chromium's) has more
# cases than the others: its run is two processes side by side, the cases
# every engine runs and those only such a driver can (LESSONS_WEB_PART,
# tests/web/lesson.mjs), so that it ends about when the others do. Each
# part has its report; the engine's time is that of the later. (Only when
# every case runs: a few named ones, or some files' cases, run in one.)
every_case=$(( $# == 0 ))
[ -z "${LESSONS_WEB_FILES:-}" ] || every_case=0
parts_of() {
    engine_read "$1"
    if [ "$every_case" = 1 ] && [[ " $engine_does " == *" touch "* && " $engine_does " == *" media "* ]]; then
        echo common needing
    else
        echo all
    fi
}
start=$SECONDS
for engine in $engines; do
    for part in $(parts_of "$engine"); do
        # Its time, from the start of them all, written when it ends.
        (
            env "$signals" LESSONS_PROGRAMS_JSON="$root/build/generated/programs.json" LESSONS_WEB_PART="${part#all}" \
                LESSONS_NODE_MODULES="$modules/node_modules" LESSONS_ENGINE="$engine" LESSONS_BROWSER="$(engine_executable "$engine")" \
                node --test-reporter=spec "$root/tests/web/all_cases.mjs" "$site" "$@" || code=$?
            echo $((SECONDS - start)) >"$logs/$engine.$part.time"
            exit "${code:-0}"
        ) </dev/null >"$logs/$engine.$part.log" 2>&1 &
        engine_pids+=($!)
    done
done
status=0
index=0
for engine in $engines; do
    say web_tests_engine "$engine"
    took=0
    for part in $(parts_of "$engine"); do
        wait "${engine_pids[index]}" 2>/dev/null || status=1
        index=$((index + 1))
        cat "$logs/$engine.$part.log"
        ended=$(cat "$logs/$engine.$part.time" 2>/dev/null || echo "?")
        [ "$took" = "?" ] || [ "$ended" = "?" ] || [ "$ended" -lt "$took" ] || took=$ended
        [ "$ended" != "?" ] || took="?"
    done
    say web_tests_engine_time "$engine" "$took"
done
engine_pids=()
exit $status
