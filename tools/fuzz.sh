#!/usr/bin/env bash
# Fuzzes one harness (or all, one after another) with libFuzzer for the given minutes (default 10).
#   tools/fuzz.sh [harness|all] [minutes]
#   tools/fuzz.sh build     # builds every harness and runs none (./test does this)
# Harnesses of the Qt-free layers (case_file ini texts lifetable calc qmt) are built core-only in build/fuzz; those
# of the Qt layers (rtf_reader feed_parser contents_tree bookmarks handover print_settings) in build/fuzz-qt. Both
# builds are clang with the address and undefined-behaviour sanitizers. New corpus entries go to
# build/fuzz/corpus/<harness>/ (kept between runs; the seed corpus is only read); crashes, hangs and leaks go to
# build/fuzz/crashes/<harness>/.
set -euo pipefail
cd "$(dirname "$0")/.."

core_harnesses=(case_file ini texts lifetable calc qmt)
qt_harnesses=(rtf_reader feed_parser contents_tree bookmarks handover print_settings)
harnesses=("${core_harnesses[@]}" "${qt_harnesses[@]}")
which=${1:-all}
minutes=${2:-10}
build_only=0
if [ "$which" = build ]; then
    build_only=1
    which=all
fi
if [ "$which" = all ]; then
    selected=("${harnesses[@]}")
elif [[ " ${harnesses[*]} " == *" $which "* ]]; then
    selected=("$which")
else
    echo "unknown harness: $which (one of: ${harnesses[*]} all build)" >&2
    exit 2
fi
if ! [[ "$minutes" =~ ^[0-9]+$ ]] || [ "$minutes" -lt 1 ]; then
    echo "minutes must be a whole number of at least 1" >&2
    exit 2
fi

is_qt() { [[ " ${qt_harnesses[*]} " == *" $1 "* ]]; }

# Where a harness's program and seed corpus are.
binary_of() {
    case "$1" in
    rtf_reader) echo build/fuzz-qt/tests/printing/fuzz_rtf_reader ;;
    feed_parser) echo build/fuzz-qt/tests/app/fuzz_feed_parser ;;
    *) if is_qt "$1"; then echo "build/fuzz-qt/fuzz/fuzz_$1"; else echo "build/fuzz/fuzz/fuzz_$1"; fi ;;
    esac
}
seeds_of() {
    case "$1" in
    rtf_reader) echo tests/printing/fuzz/corpus ;;
    feed_parser) echo tests/app/fuzz/corpus ;;
    *) echo "fuzz/corpus/$1" ;;
    esac
}

./tools/ensure-deps.sh --fuzz
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/zorpa-ccache}"
core_targets=()
qt_targets=()
for h in "${selected[@]}"; do
    if is_qt "$h"; then qt_targets+=("fuzz_$h"); else core_targets+=("fuzz_$h"); fi
done
mkdir -p build/fuzz
# Several runs may start at once (one harness each): one of them builds at a time.
(
    flock 9
    if [ ${#core_targets[@]} -gt 0 ]; then
        CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
            -DZORPA_FUZZ=ON -DZORPA_CORE_ONLY=ON -DZORPA_BENCHMARKS=OFF -DZORPA_WARNINGS_AS_ERRORS=ON >/dev/null
        cmake --build build/fuzz --parallel 3 --target "${core_targets[@]}"
    fi
    if [ ${#qt_targets[@]} -gt 0 ]; then
        CC=clang CXX=clang++ cmake -S . -B build/fuzz-qt -G Ninja -DCMAKE_BUILD_TYPE=Debug \
            -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DZORPA_FUZZ=ON -DZORPA_BENCHMARKS=OFF -DZORPA_WARNINGS_AS_ERRORS=ON >/dev/null
        cmake --build build/fuzz-qt --parallel 3 --target "${qt_targets[@]}"
    fi
) 9>build/fuzz/.build-lock
if [ "$build_only" = 1 ]; then
    exit 0
fi

# libFuzzer's -timeout counts wall time, which a loaded machine stretches: it is set far above what any input
# needs and only catches a hang. The harnesses that can be slow (case_file, calc) bound their own processor time
# (2 s) instead; calc then runs its slow literal reference path as well. A harness without an entry takes
# libFuzzer's defaults.
declare -A extra=([case_file]="-max_len=32768 -timeout=60" [calc]="-max_len=32768 -dict=fuzz/calc.dict -timeout=120"
                  [ini]="-max_len=4096 -timeout=60" [texts]="-max_len=256 -timeout=60" [lifetable]="-max_len=8192 -timeout=60"
                  [qmt]="-max_len=16384 -timeout=60" [rtf_reader]="-max_len=65536 -timeout=60"
                  [feed_parser]="-max_len=65536 -timeout=60" [contents_tree]="-max_len=16384 -timeout=60"
                  [bookmarks]="-max_len=16384 -timeout=60" [handover]="-max_len=4096 -timeout=60"
                  [print_settings]="-max_len=4096 -timeout=60")
export QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan-suppressions.txt:print_suppressions=0"
status=0
for h in "${selected[@]}"; do
    crashes="build/fuzz/crashes/$h"
    mkdir -p "build/fuzz/corpus/$h" "$crashes"
    marker=$(mktemp)
    echo "== $h: $minutes minute(s)"
    # shellcheck disable=SC2086
    ASAN_OPTIONS=detect_leaks=1 "$(binary_of "$h")" ${extra[$h]:-} -rss_limit_mb=2048 \
        -max_total_time=$((minutes * 60)) -print_final_stats=1 -artifact_prefix="$crashes/" \
        "build/fuzz/corpus/$h" "$(seeds_of "$h")" || status=$?
    # A leak found at exit belongs to no input, yet libFuzzer writes the empty input as its crash. Such an artifact
    # is kept only when the empty input fails by itself.
    while IFS= read -r -d '' artifact; do
        if ASAN_OPTIONS=detect_leaks=1:leak_check_at_exit=0 "$(binary_of "$h")" "$artifact" >/dev/null 2>&1; then
            rm -f "$artifact"
            echo "== $h: the report above came at exit and names no input; no artifact kept"
        fi
    done < <(find "$crashes" -maxdepth 1 -type f -empty -newer "$marker" -print0)
    rm -f "$marker"
done
exit $status
