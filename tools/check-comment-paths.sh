#!/usr/bin/env bash
# Comments that name a file ("Tested in tests/x/y_test.cpp", "see Foo.cpp") must name one that exists: a file
# split or renamed leaves such comments behind. Checks the files given, or every source of the program and its
# tests; prints file:line of each stale name and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$#" -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files '*.h' '*.cpp' | grep -v '^build/')
fi

known=$(git ls-files --cached --others --exclude-standard | grep -v '^build/')
status=0
for f in "${files[@]}"; do
    # Only the comment part of a line; #include lines are checked by the compiler.
    while IFS=: read -r line name; do
        # A name with * is a pattern; a bare file name may sit in any folder.
        pattern=$(sed 's/[.]/\\./g; s/[*]/[^\/]*/g' <<<"$name")
        if [[ "$name" == */* ]]; then
            grep -qx "$pattern" <<<"$known" && continue
        else
            grep -q "\(^\|/\)$pattern\$" <<<"$known" && continue
        fi
        echo "$f:$line: names $name, which does not exist"
        status=1
    done < <(grep -n '//' "$f" | grep -v '^[0-9]*:[[:space:]]*#include' |
             sed -n 's|^\([0-9]*\):.*//\(.*\)$|\1:\2|p' |
             grep -oE '^[0-9]+:|[A-Za-z_][A-Za-z0-9_/*-]*(\.[A-Za-z0-9_]+)*\.(cpp|h)\b' |
             awk '/^[0-9]+:$/ {ln=substr($0,1,length($0)-1); next} {print ln ":" $0}')
done
exit $status
