#!/bin/sh
# module-exports.sh EXPORTS PULLS OBJECT... -- ARCHIVE...
# What a module's objects use of the program's own static libraries: EXPORTS gets those symbols as a linker dynamic
# list (the program exports only them), PULLS gets one -Wl,--undefined= line each, a response file for the compiler
# driver (the program keeps them even where it does not use them itself). Symbols of shared libraries (Qt, the C++ library) stay out, so linking the program does
# not bring in a library only the module needs.
set -eu
exports=$1
pulls=$2
shift 2
objects=""
while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
    objects="$objects $1"
    shift
done
[ "$#" -gt 0 ] && shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2086 # a list of object files
nm --undefined-only --format=just-symbols $objects | sort -u >"$work/used"
nm --defined-only --extern-only --format=just-symbols "$@" 2>/dev/null | grep -v ':$' | sort -u >"$work/defined"
comm -12 "$work/used" "$work/defined" >"$work/both"
{
    echo "{"
    sed 's/.*/  &;/' "$work/both"
    echo "};"
} >"$exports.tmp"
sed 's/^/-Wl,--undefined=/' "$work/both" >"$pulls.tmp"
mv "$exports.tmp" "$exports"
mv "$pulls.tmp" "$pulls"
