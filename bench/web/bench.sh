#!/usr/bin/env bash
# The web pages' speed and weight: hello_window's page beside a bare SDL2
# page (bench/web/peer.c) built with the same Emscripten, the same SDL2 and
# the lessons' own link options. Builds the web pages (tools/build-web.sh)
# and the bare page, then opens each page in Chromium, Firefox ESR and
# WebKitGTK, in a new browser process for every run, the two pages in
# turns, and prints the median time from the page's navigation start to its
# first red frame, the ratio of the two, and both pages' weights, each
# beside its target. Run by hand: no test fails on these figures.
#
#   bench/web/bench.sh [--runs N] [allegro source archive] [SDL2 source archive]
#                      (defaults: 10 runs, $ALLEGRO_SOURCE and $SDL_SOURCE)
#   LESSONS_WEB_ENGINES="firefox" bench/web/bench.sh ...   (some engines; default all)
set -euo pipefail
. "$(dirname "$0")/../../tools/lib/command.sh"
command_start usage_bench_web "$@"
runs=10
archives=()
while [ $# -gt 0 ]; do
    case $1 in
    -h | --help) echo "$usage"; exit 0 ;;
    --runs)
        [ $# -ge 2 ] || usage_error runs_needs_number
        [[ $2 =~ ^[1-9][0-9]{0,3}$ ]] || usage_error runs_not_number "$2"
        runs=$2
        shift 2 ;;
    --) shift; archives+=("$@"); break ;;
    -*) usage_error unknown_option "$1" ;;
    *) archives+=("$1"); shift ;;
    esac
done
[ ${#archives[@]} -le 2 ] || usage_error two_archives_at_most "${archives[*]}"
[ -n "${archives[0]:-${ALLEGRO_SOURCE:-}}" ] && [ -n "${archives[1]:-${SDL_SOURCE:-}}" ] ||
    usage_error name_two_archives
# The engines: those LESSONS_WEB_ENGINES names, or every one of
# tests/web/engines.list.
engines=${LESSONS_WEB_ENGINES:-$(engine_names | tr '\n' ' ')}
packages=()
for engine in $engines; do
    engine_read "$engine"
    # shellcheck disable=SC2206 # the engine's packages, one a word
    packages+=($engine_packages)
    [ "$engine_screen" != xvfb ] || packages+=(xvfb)
done

# The pages, as the web build makes them (it checks the archives and asks
# for its own packages), then the bare page, from the same build folder.
"$root/tools/build-web.sh" -- "${archives[@]}"
need_packages --no-recommends --for for_bench_web "${packages[@]}"
command -v npm >/dev/null || need_packages --for for_web_tests_driver nodejs npm
programs="$root/build/web-build/programs"
# The link's tools, as tools/build-web.sh names them.
export NODE_PATH=/usr/share/nodejs
export EM_CLOSURE_COMPILER="$root/build/web-build/page-tools/node_modules/.bin/google-closure-compiler"
build_in "$programs" --target web_peer >"$root/build/web-build/peer-build.log" 2>&1 ||
    { tail -20 "$root/build/web-build/peer-build.log" >&2; say web_build_failed "$root/build/web-build/peer-build.log"; exit 1; }
site="$root/build/web"
peer="$root/build/web-bench"
rm -rf "$peer"
mkdir -p "$peer"
cp "$root/bench/web/peer.html" "$programs/bin/web_peer.js" "$programs/bin/web_peer.wasm" "$peer/"

# The browsers' drivers, as the web tests install them.
modules="$root/build/web-test"
mkdir -p "$modules"
if ! cmp -s "$root/tests/web/package.json" "$modules/package.json" || [ ! -d "$modules/node_modules/pngjs" ]; then
    cp "$root/tests/web/package.json" "$modules/package.json"
    (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error >npm.log 2>&1) ||
        { cat "$modules/npm.log" >&2; say bench_web_npm_failed "$modules/npm.log"; exit 1; }
fi
if [ "$(id -u)" -ne 0 ] && [[ " $engines " == *" chromium "* ]]; then
    tried=$(timeout 120 chromium --headless --no-first-run --dump-dom about:blank 2>&1 >/dev/null || true)
    if grep -q 'No usable sandbox' <<<"$tried"; then
        say test_no_sandbox
        export LESSONS_CHROMIUM_NO_SANDBOX=1
    fi
fi
export XVFB_SCREEN=1920x1200x24
for engine in $engines; do
    engine_read "$engine"
    [ "$engine_screen" != xvfb ] || [ -n "${xvfb_pid:-}" ] || . "$root/tools/lib/xvfb.sh"
done

# A ratio of two figures, with two decimals, and whether it is within its
# target.
ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}
within() {
    if awk -v r="$1" -v t="$2" 'BEGIN { exit !(r <= t) }'; then message bench_web_met; else message bench_web_not_met; fi
}

message bench_web_title "$runs"
for engine in $engines; do
    figures=$(LESSONS_NODE_MODULES="$modules/node_modules" LESSONS_ENGINE=$engine \
        LESSONS_BROWSER=$(engine_executable "$engine") \
        node "$root/bench/web/web_bench.mjs" "$site" "$peer" "$runs")
    message bench_web_engine "$engine"
    printf '  %-14s %10s %10s %10s %6s %12s\n' "$(message weight_page)" "$(message bench_web_median)" \
        "$(message bench_web_fastest)" "$(message bench_web_slowest)" "$(message bench_web_runs)" \
        "$(message bench_web_script)"
    while IFS=$'\t' read -r name median fastest slowest count script; do
        printf '  %-14s %10s %10s %10s %6s %12s\n' "$name" "$median" "$fastest" "$slowest" "$count" "$script"
        declare "median_$name=$median"
    done <<<"$figures"
    # shellcheck disable=SC2154 # set by the loop above
    r=$(ratio "$median_hello_window" "$median_web_peer")
    message bench_web_ratio "$r" "$(within "$r" 1.2)"
done

# The weights: each page's script and wasm, compressed as a web server
# would send them.
packed() {
    gzip -9 -c "$1" | wc -c
}
message bench_web_weights
printf '  %-14s %10s %10s %10s\n' "$(message weight_page)" .js .wasm "$(message bench_web_total)"
for page in "$site/hello_window" "$peer/web_peer"; do
    js=$(packed "$page.js")
    wasm=$(packed "$page.wasm")
    printf '  %-14s %10d %10d %10d\n' "$(basename "$page")" "$js" "$wasm" $((js + wasm))
    declare "weight_$(basename "$page")=$((js + wasm))"
done
message bench_web_weight_ratio "$(ratio "$weight_hello_window" "$weight_web_peer")"
message bench_web_weight_target "$weight_hello_window" "$(within "$weight_hello_window" 200000)"
