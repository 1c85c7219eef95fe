#!/usr/bin/env bash
# The project's own files as its linters want them: every shell script
# through shellcheck (with .shellcheckrc's choices), every C and C++ file
# laid out as .clang-format says, and the JavaScript through ESLint's
# recommended rules (eslint.config.mjs). A finding names its file and line;
# a file laid out otherwise is named with the command that lays it out.
#
#   check_lint.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
status=0
fail() { echo "FAIL: $*"; status=1; }

# The files: the tree's own, not what a build wrote or npm brought.
files() {
    find . \( -name build -o -name node_modules -o -name .git \) -prune -o -type f \( "$@" \) -print |
        sed 's#^\./##' | LC_ALL=C sort
}
mapfile -t scripts < <(files -name '*.sh'; echo .ci/run)
mapfile -t sources < <(files -name '*.cpp' -o -name '*.h' -o -name '*.c')

if found=$(shellcheck -f gcc "${scripts[@]}" 2>&1); then
    echo "ok shellcheck: ${#scripts[@]} scripts"
else
    fail "shellcheck:"
    sed 's/^/    /' <<<"$found"
fi

unformatted=()
for f in "${sources[@]}"; do
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done
if [ ${#unformatted[@]} -eq 0 ]; then
    echo "ok clang-format: ${#sources[@]} files"
else
    fail "laid out otherwise than .clang-format says: ${unformatted[*]}"
    clang-format --dry-run "${unformatted[@]}" 2>&1 | head -n 20 | sed 's/^/    /'
    echo "    (clang-format -i FILE lays a file out so)"
fi

# ESLint from npm, once, beside the build (not in the tree).
modules="$root/build/lint"
mkdir -p "$modules"
if ! cmp -s tests/lint/package.json "$modules/package.json" || [ ! -x "$modules/node_modules/.bin/eslint" ]; then
    cp tests/lint/package.json "$modules/package.json"
    (cd "$modules" && npm install --no-audit --no-fund --loglevel=error >/dev/null)
fi
if found=$("$modules/node_modules/.bin/eslint" --max-warnings 0 . 2>&1); then
    echo "ok eslint"
else
    fail "eslint:"
    sed 's/^/    /' <<<"$found"
fi
exit $status
