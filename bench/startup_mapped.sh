#!/usr/bin/env bash
# Mapped starts of the program beside a minimal Qt Widgets program (bench/MinimalWindow.cpp, same build flags):
# the time from exec to the first top-level window mapped on an Xvfb display, ten alternating runs per case, as a
# user meets it. Cases: fresh data folders, warm data folders, fresh folders with a case on the command line.
# Prints the median of each program, the ratio, and the resident memory one second after the map.
#
#   bench/startup_mapped.sh [build folder, default build/release] [runs, default 10]
#
# BASELINE=<program> adds a third column: another build of the program (e.g. before a change), same runs.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/ensure-deps.sh --bench
build=${1:-build/release}
runs=${2:-10}
display=${DISPLAY_NUMBER:-:14}

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --parallel 4 --target Zorpa2022 QvsRssReader MinimalWindow >/dev/null
program=$(find "$build" -name Zorpa2022 -type f -perm -u+x | head -1)
minimal=$(find "$build" -name MinimalWindow -type f -perm -u+x | head -1)
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
cc -O2 -o "$work/mapwatch" bench/mapwatch.c -lX11

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$display QT_QPA_PLATFORM=xcb
case_file=$PWD/fuzz/corpus/case_file/realistic_t.S22V

# One start: prints "milliseconds resident-kB". $1 program, $2 home folder, rest arguments.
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

programs=("$minimal" "$program")
names=(minimal program)
if [ -n "${BASELINE:-}" ]; then
    programs+=("$BASELINE")
    names+=(baseline)
fi

for scenario in fresh warm case; do
    for i in "${!programs[@]}"; do : >"$work/${names[$i]}.ms"; : >"$work/${names[$i]}.kb"; done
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
            read -r ms kb < <(start_once "${programs[$i]}" "$home" "${args[@]}")
            echo "$ms" >>"$work/${names[$i]}.ms"
            echo "$kb" >>"$work/${names[$i]}.kb"
        done
    done
    line="$scenario:"
    base=$(median <"$work/minimal.ms")
    for i in "${!programs[@]}"; do
        ms=$(median <"$work/${names[$i]}.ms")
        kb=$(median <"$work/${names[$i]}.kb")
        ratio=$(awk -v a="$ms" -v b="$base" 'BEGIN {printf "%.2f", a / b}')
        line+=$(printf '  %s %s ms (%s x, %.1f MB)' "${names[$i]}" "$ms" "$ratio" "$(awk -v k="$kb" 'BEGIN {print k / 1024}')")
    done
    echo "$line"
done
