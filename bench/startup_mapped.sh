#!/usr/bin/env bash
# Mapped starts of the program beside a minimal Qt Widgets program (bench/MinimalWindow.cpp, same build flags):
# the time from exec to the first top-level window mapped on an Xvfb display (on a free display number), twenty
# alternating runs per case, as a user meets it. Cases: fresh data folders, warm data folders, fresh folders with a
# case on the command line. Prints for each program min/median/max of the wall time to the map, of the CPU time of
# all its threads up to the map and of its minor page faults up to the map, each median's ratio to the minimal
# program's, and the median resident memory one second after the map. The load average goes with the figures.
#
#   bench/startup_mapped.sh [build folder, default build/release] [runs, default 20]
#
# XVFB_DISPLAY=:NN runs the display on that number instead of a free one.
# BASELINE=<program> adds a third column: another build of the program (e.g. before a change), same runs.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/ensure-deps.sh --bench
build=${1:-build/release}
runs=${2:-20}

. bench/startup_common.sh
prepare_starts "$build"
cc -O2 -o "$work/mapwatch" bench/mapwatch.c -lX11

# One start: prints "milliseconds resident-kB cpu-ms minor-faults". $1 program, $2 home folder, rest arguments.
start_once() {
    local exe=$1 home=$2
    shift 2
    local runtime
    runtime=$(mktemp -d "$work/run-XXXXXX")
    chmod 700 "$runtime"
    HOME=$home XDG_RUNTIME_DIR=$runtime XDG_DATA_HOME= XDG_CONFIG_HOME= XDG_CACHE_HOME= \
        "$work/mapwatch" "$exe" "$@"
}

median() { sort -n | awk '{v[NR]=$1} END {if (NR%2) print v[(NR+1)/2]; else printf "%.1f\n", (v[NR/2]+v[NR/2+1])/2}'; }
# "min/median/max" of a column of numbers.
spread() { sort -n | awk '{v[NR]=$1} END {m=(NR%2)?v[(NR+1)/2]:(v[NR/2]+v[NR/2+1])/2; printf "%g/%g/%g", v[1], m, v[NR]}'; }

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $runs runs, display $display"
for scenario in fresh warm case; do
    for i in "${!programs[@]}"; do : >"$work/${names[$i]}.runs"; done
    for i in "${!programs[@]}"; do
        mkdir -p "$work/warm-$i"
        # A warm folder has seen one start already.
        [ "$scenario" = warm ] && start_once "${programs[$i]}" "$work/warm-$i" >/dev/null || true
    done
    for run in $(seq "$runs"); do
        for i in "${!programs[@]}"; do
            home=$work/warm-$i
            args=()
            if [ "$scenario" != warm ]; then
                home=$(mktemp -d "$work/home-XXXXXX")
            fi
            if [ "$scenario" = case ] && [ "${names[$i]}" != minimal ]; then
                cp "$case_file" "$home/zaak.S22V"
                args=("$home/zaak.S22V")
            fi
            start_once "${programs[$i]}" "$home" "${args[@]}" >>"$work/${names[$i]}.runs"
        done
    done
    echo "$scenario (load average $(cut -d' ' -f1-3 /proc/loadavg)):"
    for i in "${!programs[@]}"; do
        line=$(printf '  %-8s' "${names[$i]}")
        for column in 1:wall-ms 3:cpu-ms 4:minor-faults; do
            field=${column%%:*}
            ratio=$(awk -v a="$(cut -d' ' -f"$field" "$work/${names[$i]}.runs" | median)" \
                -v b="$(cut -d' ' -f"$field" "$work/minimal.runs" | median)" 'BEGIN {printf "%.2f", a / b}')
            line+=$(printf '  %s %s (%s x)' "${column#*:}" "$(cut -d' ' -f"$field" "$work/${names[$i]}.runs" | spread)" \
                "$ratio")
        done
        kb=$(cut -d' ' -f2 "$work/${names[$i]}.runs" | median)
        line+=$(printf '  resident %.1f MB' "$(awk -v k="$kb" 'BEGIN {print k / 1024}')")
        echo "$line"
    done
done
