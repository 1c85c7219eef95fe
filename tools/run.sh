#!/usr/bin/env bash
# Builds (if needed) and runs one program from the folder that holds its data.
#
#   tools/run.sh [program]      (sprite_bounce when none is named)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/packages.sh"
. "$root/tools/configure.sh"
. "$root/tools/programs.sh"

program=${1:-sprite_bounce}
if ! program_known "$program"; then
    echo "No program named '$program'. The programs are:" >&2
    program_names | sed 's/^/  /' >&2
    exit 2
fi

need_packages $build_packages
build="$root/build/run"
configure_build "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target "$program" -j "$(nproc)"

cd "$build/bin"
exec "./$program"
