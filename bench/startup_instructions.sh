#!/usr/bin/env bash
# The instructions a start runs up to its first window's map request, beside the minimal Qt Widgets program
# (bench/MinimalWindow.cpp): counted by callgrind over all threads, exec and dynamic loading included, for the same
# three starts as bench/startup_mapped.sh (fresh data folders, warm data folders, fresh folders with a case on the
# command line). Unlike CPU time, which doubles on a busy machine, the count hardly moves with the load, so a change
# of a few per cent shows in one run. The page faults stay with bench/startup_mapped.sh.
#
#   bench/startup_instructions.sh [build folder, default build/release]
#
# BASELINE=<program> adds another build of the program (e.g. before a change). XVFB_DISPLAY=:NN as in
# bench/startup_mapped.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/ensure-deps.sh --bench
build=${1:-build/release}

. bench/startup_common.sh
prepare_starts "$build"

# One start under callgrind, ended once the first part (up to the first map request) is written; prints that part's
# instruction count. $1 program, $2 home folder, rest arguments.
count_once() {
    local exe=$1 home=$2
    shift 2
    local runtime out
    runtime=$(mktemp -d "$work/run-XXXXXX")
    chmod 700 "$runtime"
    out=$(mktemp -u "$work/cg-XXXXXX")
    HOME=$home XDG_RUNTIME_DIR=$runtime XDG_DATA_HOME= XDG_CONFIG_HOME= XDG_CACHE_HOME= \
        valgrind --tool=callgrind --dump-before=xcb_map_window --callgrind-out-file="$out" "$exe" "$@" \
        >/dev/null 2>&1 &
    local pid=$!
    for _ in $(seq 1200); do
        [ -s "$out.1" ] && grep -q '^totals:' "$out.1" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if [ -s "$out.1" ]; then
        awk '/^totals:/ {print $2}' "$out.1"
    else
        echo "no map" >&2
        echo 0
    fi
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), display $display"
for scenario in fresh warm case; do
    line="$scenario:"
    floor=0
    for i in "${!programs[@]}"; do
        home=$work/home-$scenario-$i
        mkdir -p "$home"
        args=()
        # A warm folder has seen one start already.
        [ "$scenario" = warm ] && count_once "${programs[$i]}" "$home" >/dev/null
        if [ "$scenario" = case ] && [ "${names[$i]}" != minimal ]; then
            cp "$case_file" "$home/zaak.S22V"
            args=("$home/zaak.S22V")
        fi
        count=$(count_once "${programs[$i]}" "$home" "${args[@]}")
        [ "$i" -eq 0 ] && floor=$count
        line+=$(awk -v n="${names[$i]}" -v c="$count" -v f="$floor" \
            'BEGIN {printf "  %s %.1f M (%.2f x)", n, c / 1e6, (f > 0 ? c / f : 0)}')
    done
    echo "$line"
done
