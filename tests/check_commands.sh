#!/usr/bin/env bash
# Every command of the README answers arguments it does not take (an unknown
# option, a missing value, a word too many) with what is wrong and its usage
# on standard error, and status 2, before it installs or builds anything.
#
#   check_commands.sh
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The archives the commands would otherwise take from the environment.
unset ALLEGRO_SOURCE SDL_SOURCE
status=0
# command | arguments | what the first line must say
while IFS='|' read -r command arguments says; do
    [ -n "$command" ] || continue
    read -ra words <<<"$arguments"
    err=$("$root/$command" "${words[@]}" 2>&1 >/dev/null)
    code=$?
    first=$(head -n 1 <<<"$err")
    if [ $code -ne 2 ] || [[ $first != *"$says"* ]] || ! grep -q "^usage: $command" <<<"$err"; then
        echo "FAIL: $command $arguments: status $code, said:"
        echo "$err" | sed 's/^/    /'
        status=1
    else
        echo "ok $command $arguments: $first"
    fi
done <<'CASES'
tools/test.sh|--fsat|unknown option '--fsat'
tools/test.sh|--fast extra|unexpected argument 'extra'
tools/run.sh|skeleton extra|one program at a time
tools/run.sh|--fast|unknown option '--fast'
tools/gallery.sh|--out|--out needs a value
tools/gallery.sh|--binary|--binary needs a value
tools/gallery.sh|--outt docs|unknown option '--outt'
tools/build-web.sh|a.tar.gz|name an Allegro and an SDL2 source archive
tools/build-web.sh|a b c|two archives at most
tools/build-web.sh|--help-me|unknown option
tools/build-windows.sh|/no/such/allegro.tar.gz|no such archive
tools/build-windows.sh|a b|one archive
bench/bench.sh|--only|--only needs a part
bench/bench.sh|--only everything|no part named 'everything'
bench/bench.sh|--quik|unknown option '--quik'
CASES
exit $status
