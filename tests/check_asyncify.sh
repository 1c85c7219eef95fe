#!/usr/bin/env bash
# The list of functions ASYNCIFY rewrites (common/web/asyncify_only.json)
# holds no entry that matches nothing: emcc warns, for each link, about each
# entry it found no function for ("non-existing function name", "non-matching
# pattern"), in the web build's log. An entry that no link of the web build
# matched names nothing any page runs: it fails here, and goes (or the
# function it meant has been renamed). Each entry is explained in
# common/web/README.md.
#
#   check_asyncify.sh <the web build's log> <asyncify_only.json>
set -euo pipefail
log=$1
list=$2
links=$(grep -c 'Linking CXX executable' "$log" || true)
if [ "$links" -eq 0 ]; then
    # Nothing was linked this time (nothing had changed): the list was
    # checked with the build that linked last.
    echo "check_asyncify.sh: no link in $log, nothing to check"
    exit 0
fi
status=0
set -f # the entries are patterns for emcc, not for the shell
for entry in $(tr -d '[]" \n' <"$list" | tr ',' ' '); do
    missed=$(grep -cF "Asyncify onlylist contained a non-existing function name: $entry ($entry)
Asyncify onlylist contained a non-matching pattern: $entry ($entry)" "$log" || true)
    if [ "$missed" -ge "$links" ]; then
        echo "FAIL: $entry matched no function in any of the $links links"
        status=1
    else
        echo "ok $entry: matched in $((links - missed)) of $links links"
    fi
done
exit $status
