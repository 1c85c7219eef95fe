#!/usr/bin/env bash
# Tests the web build that tools/build-web.sh left in build/web: serves the
# folder on 127.0.0.1 only and opens each lesson's page in each browser
# engine, headless, driven by puppeteer-core from npm (no browser download):
# Debian's Chromium through its DevTools protocol, Debian's Firefox ESR
# through WebDriver BiDi, and Debian's WebKitGTK (Safari's engine: its
# MiniBrowser) through its WebDriver by selenium-webdriver; these two under a
# private virtual X server (Xvfb): Firefox has no WebGL without one, WebKitGTK
# no headless mode. Stops everything it started.
#
#   tests/web/run.sh [case ...]      (after tools/build-web.sh)
#   LESSONS_WEB_ENGINES="firefox" tests/web/run.sh    (some engines; default all three)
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
site=$(realpath -m "${LESSONS_WEB_SITE:-$root/build/web}")
[ -f "$site/index.html" ] || { say web_tests_no_build "$site"; exit 2; }
engines=${LESSONS_WEB_ENGINES:-chromium firefox webkit}
for engine in $engines; do
    case $engine in
        chromium) need_packages --no-recommends --for for_web_tests $browser_packages ;;
        firefox) need_packages --no-recommends --for for_web_tests_firefox $firefox_packages ;;
        webkit) need_packages --no-recommends --for for_web_tests_webkit $webkit_packages ;;
        *) say web_tests_unknown_engine "$engine"; exit 2 ;;
    esac
done
command -v npm >/dev/null || need_packages --no-recommends --for for_web_tests_driver nodejs npm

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
status=0
for engine in $engines; do
    say web_tests_engine "$engine"
    start=$SECONDS
    case $engine in
        chromium) browser=$(command -v chromium) ;;
        firefox)
            browser=$(command -v firefox-esr)
            # Once, for every engine that needs it: a private X server.
            [ -n "${xvfb_pid:-}" ] || . "$root/tools/lib/xvfb.sh"
            ;;
        webkit)
            browser=$(ls /usr/lib/*/webkit2gtk-4.1/MiniBrowser | head -n 1)
            [ -n "${xvfb_pid:-}" ] || . "$root/tools/lib/xvfb.sh"
            ;;
    esac
    LESSONS_PROGRAMS_JSON="$root/build/generated/programs.json" \
    LESSONS_NODE_MODULES="$modules/node_modules" LESSONS_ENGINE=$engine LESSONS_BROWSER=$browser \
        LESSONS_WEBDRIVER=$(command -v WebKitWebDriver || true) \
        node "$root/tests/web/web_test.mjs" "$site" "$@" || status=1
    say web_tests_engine_time "$engine" $((SECONDS - start))
done
exit $status
