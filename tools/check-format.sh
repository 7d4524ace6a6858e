#!/usr/bin/env bash
# Fails when a tracked C++ source differs from what .clang-format makes of it; with --fix it formats them.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null)
[ ${#files[@]} -eq 0 ] && exit 0
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
if ! clang-format --dry-run -Werror "${files[@]}" 2>/tmp/zorpa-format.$$; then
    grep -m 20 'error:' /tmp/zorpa-format.$$ >&2 || true
    rm -f /tmp/zorpa-format.$$
    echo "check-format: files differ from .clang-format; run tools/check-format.sh --fix" >&2
    exit 1
fi
rm -f /tmp/zorpa-format.$$
