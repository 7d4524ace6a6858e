#!/usr/bin/env bash
# Fails when the built report core (or any library or objects given) keeps state of its own: a variable in a
# writable section (a non-const global, a static member, a function-local static or the guard of one), naming the
# object and the variable. Constants the compiler can lay out pass (constexpr, const of plain types); a constant
# built at run time (a static std::string) counts as state too: its guard is.
# Usage: tools/check-core-state.sh <libprinting_core.a | objects...>
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 <library or objects>" >&2; exit 2; }
command -v objdump >/dev/null || { echo "$0: objdump is missing" >&2; exit 2; }

objdump -t "$@" | awk '
    /^In archive/ { next }
    /:[[:space:]]+file format/ { object = $1; sub(/:$/, "", object); next }
    # value flags section size name: the flags sit in a fixed-width column.
    NF >= 5 {
        flags = substr($0, 18, 7)
        if (flags !~ /O/) next
        rest = substr($0, 26)
        n = split(rest, f, /[[:space:]]+/)
        section = f[1]; name = f[n]
        if (section !~ /^\.(bss|data|tbss|tdata)(\.|$)/ || section ~ /^\.data\.rel\.ro/) next
        # What the compiler adds for exception handling, coverage and the sanitizers.
        if (name ~ /^(DW\.ref\.|__unnamed_|__gcov|__llvm_|__prof|_?__asan|__odr_asan|__tsan|__ubsan|__sancov)/) next
        printf "%s: %s (%s) is writable state\n", object, name, section
        bad = 1
    }
    END { exit bad }' | { if command -v c++filt >/dev/null; then c++filt; else cat; fi; }
