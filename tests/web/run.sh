#!/usr/bin/env bash
# Tests the web build that tools/build-web.sh left in build/web: serves the
# folder on 127.0.0.1 only and opens each lesson's page in Debian's
# Chromium, headless, driven through its DevTools protocol by puppeteer-core
# from npm (no browser download). Stops everything it started.
#
#   tests/web/run.sh [case ...]      (after tools/build-web.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tools/lib/packages.sh"
[ -f "$root/build/web/index.html" ] || { echo "No web build in $root/build/web: run tools/build-web.sh first." >&2; exit 2; }
need_packages --no-recommends --for "the web tests (a headless browser)" $browser_packages
command -v npm >/dev/null || need_packages --for "the web tests (their driver, from npm)" nodejs npm

modules="$root/build/web-test"
mkdir -p "$modules"
if ! cmp -s "$root/tests/web/package.json" "$modules/package.json" || [ ! -d "$modules/node_modules/pngjs" ]; then
    cp "$root/tests/web/package.json" "$modules/package.json"
    (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error)
fi
LESSONS_NODE_MODULES="$modules/node_modules" LESSONS_CHROMIUM=$(command -v chromium) \
    node "$root/tests/web/web_test.mjs" "$root/build/web" "$@"
