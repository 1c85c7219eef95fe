#!/usr/bin/env bash
# Builds (if needed) and runs one program from the folder that holds its data.
#
#   tools/run.sh [program]      (sprite_bounce when none is named)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/packages.sh"

program=${1:-sprite_bounce}
names=$(grep -E '^[a-z]' "$root/programs/programs.list" | cut -d'|' -f1 | tr -d ' ')
if ! printf '%s\n' $names | grep -qx -- "$program"; then
    echo "No program named '$program'. The programs are:" >&2
    printf '  %s\n' $names >&2
    exit 2
fi

need_packages $build_packages
build="$root/build/run"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target "$program" -j "$(nproc)"

cd "$build/bin"
exec "./$program"
