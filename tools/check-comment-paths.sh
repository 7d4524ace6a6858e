#!/usr/bin/env bash
# Comments that name a file ("Tested in tests/x/y_test.cpp", "see Foo.cpp") must name one that exists: a file
# split or renamed leaves such comments behind. Checks the files given, or every source of the program and its
# tests; prints file:line of each stale name and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$#" -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files '*.h' '*.cpp')
fi

declare -A known=() base=()
while IFS= read -r path; do
    known[$path]=1
    base[${path##*/}]=1
done < <(git ls-files --cached --others --exclude-standard | grep -v '^build/')

name_re='[A-Za-z_][A-Za-z0-9_/*-]*(\.[A-Za-z0-9_]+)*\.(cpp|h)\b'
status=0
# Only the comment part of a line counts; #include lines are the compiler's business.
while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    comment=${rest#*:}
    comment=${comment#*//}
    while IFS= read -r name; do
        [ -n "$name" ] || continue
        if [[ $name == *'*'* ]]; then
            # A pattern: some file must match it.
            found=0
            for path in "${!known[@]}"; do
                if [[ $path == $name || ${path##*/} == $name ]]; then
                    found=1
                    break
                fi
            done
            [ $found = 1 ] && continue
        elif [[ $name == */* ]]; then
            [ -n "${known[$name]:-}" ] && continue
        else
            [ -n "${base[$name]:-}" ] && continue
        fi
        echo "$file:$line: names $name, which does not exist"
        status=1
    done < <(grep -oE "$name_re" <<<"$comment" || true)
done < <(grep -nHE "//.*$name_re" "${files[@]}" | grep -vE '^[^:]+:[0-9]+:[[:space:]]*#include' || true)
exit $status
