#!/usr/bin/env bash
# Fuzzes one harness (or all, one after another) with libFuzzer for the given minutes (default 10).
#   tools/fuzz.sh [harness|all] [minutes]
# Harnesses: case_file ini texts lifetable calc qmt. The build is clang with the address and undefined-behaviour
# sanitizers in build/fuzz. New corpus entries go to build/fuzz/corpus/<harness>/ (kept between runs; the seed
# corpus fuzz/corpus/<harness>/ is only read); crashes, hangs and leaks go to build/fuzz/crashes/<harness>/.
set -euo pipefail
cd "$(dirname "$0")/.."

harnesses=(case_file ini texts lifetable calc qmt)
which=${1:-all}
minutes=${2:-10}
if [ "$which" = all ]; then
    selected=("${harnesses[@]}")
elif [[ " ${harnesses[*]} " == *" $which "* ]]; then
    selected=("$which")
else
    echo "unknown harness: $which (one of: ${harnesses[*]} all)" >&2
    exit 2
fi
if ! [[ "$minutes" =~ ^[0-9]+$ ]] || [ "$minutes" -lt 1 ]; then
    echo "minutes must be a whole number of at least 1" >&2
    exit 2
fi

./tools/ensure-deps.sh --fuzz
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/zorpa-ccache}"
mkdir -p build/fuzz
# Several runs may start at once (one harness each): one of them builds at a time.
(
    flock 9
    CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
        -DZORPA_FUZZ=ON -DZORPA_CORE_ONLY=ON -DZORPA_BENCHMARKS=OFF -DZORPA_WARNINGS_AS_ERRORS=ON >/dev/null
    cmake --build build/fuzz --parallel 3 --target "${selected[@]/#/fuzz_}"
) 9>build/fuzz/.build-lock

# The calculation harness checks its own 2 s on the program's path and then runs the slow literal reference path
# as well, so its input as a whole gets more time.
declare -A extra=([case_file]="-max_len=32768 -timeout=2" [calc]="-max_len=32768 -dict=fuzz/calc.dict -timeout=20"
                  [ini]="-max_len=4096 -timeout=2" [texts]="-max_len=256 -timeout=2" [lifetable]="-max_len=8192 -timeout=2")
status=0
for h in "${selected[@]}"; do
    mkdir -p "build/fuzz/corpus/$h" "build/fuzz/crashes/$h"
    echo "== $h: $minutes minute(s)"
    # shellcheck disable=SC2086
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "build/fuzz/fuzz/fuzz_$h" ${extra[$h]} -rss_limit_mb=2048 -max_total_time=$((minutes * 60)) \
        -print_final_stats=1 -artifact_prefix="build/fuzz/crashes/$h/" \
        "build/fuzz/corpus/$h" "fuzz/corpus/$h" || status=$?
done
exit $status
