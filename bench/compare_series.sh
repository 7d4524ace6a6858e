#!/usr/bin/env bash
# The program's benchmarks for an earlier revision ("base") beside the current tree, alternating in one run, so
# both meet the same load. Builds the revision in Release from a git worktree of its own under
# build/compare/<revision> (into build/compare/<revision>-release) and the current tree in build/release, then
# runs each repetition base and current in turn (the order swapping each time): the edit latency with and without
# pauses (median, p95, p99 over all edits of the repetitions, paints per edit), the first and a later chart and
# preview (one session each per repetition), the eleven sections to PDF (wall and CPU of all threads, and the
# first batch) and the memory after a day's work beside the minimal program; after them the mapped start beside
# the minimal program (bench/startup_mapped.sh, the base as its baseline, its runs alternating too). Prints one
# table with the load average at the start and the end. A benchmark the revision does not have runs for the
# current tree alone ("-" in the base column).
#
#   bench/compare_series.sh [--rev <revision>, default 4b199d5] [--reps <repetitions>, default 3]
#                           [--edits <edits per kind and way>, default 100] [--starts <starts per case>, default 6]
#                           [--parallel <build jobs>, default 2] [--build-only]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

rev=4b199d5
reps=3
edits=100
starts=6
jobs=2
build_only=0
while [ $# -gt 0 ]; do
    case "$1" in
        --rev) rev=$2; shift 2 ;;
        --reps) reps=$2; shift 2 ;;
        --edits) edits=$2; shift 2 ;;
        --starts) starts=$2; shift 2 ;;
        --parallel) jobs=$2; shift 2 ;;
        --build-only) build_only=1; shift ;;
        *) echo "unknown argument: $1" >&2; exit 1 ;;
    esac
done

./tools/ensure-deps.sh --bench
short=$(git rev-parse --short=7 "$rev^{commit}")
base_src=$root/build/compare/$short
base_build=$root/build/compare/$short-release
current_build=$root/build/release
if [ ! -d "$base_src" ]; then
    git worktree add --quiet --detach "$base_src" "$short"
fi

benches=(EditLatency_bench FirstChart_bench FirstPreview_bench ReportSections_bench SessionMemory_bench)

# Builds the program, the minimal program and the benchmarks the tree has. $1 sources, $2 build folder.
build_tree() {
    local src=$1 out=$2
    local targets=(Zorpa2022 QvsRssReader MinimalWindow)
    for b in "${benches[@]}"; do
        [ -f "$src/bench/$b.cpp" ] && targets+=("$b")
    done
    if [ ! -f "$out/CMakeCache.txt" ]; then
        CCACHE_BASEDIR=$src cmake -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    fi
    CCACHE_BASEDIR=$src cmake --build "$out" --parallel "$jobs" --target "${targets[@]}" >/dev/null
}
echo "building $short in $base_build and the current tree in $current_build ..." >&2
build_tree "$base_src" "$base_build"
build_tree "$root" "$current_build"
[ "$build_only" = 1 ] && exit 0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
load_start=$(cut -d' ' -f1-3 /proc/loadavg)
start_time=$(date -u +%H:%M)

folder_of() { [ "$1" = base ] && echo "$base_build" || echo "$current_build"; }
has() { [ -x "$(folder_of "$1")/bench/$2" ]; }

# One repetition of one side's benchmarks; the outputs gather in $work/<side>.<bench>.
run_side() {
    local side=$1 dir
    dir=$(folder_of "$side")/bench
    if has "$side" EditLatency_bench; then
        "$dir/EditLatency_bench" "$edits" --raw >"$work/last" 2>/dev/null || true
        cat "$work/last" >>"$work/$side.edit"
    fi
    for b in FirstChart_bench FirstPreview_bench; do
        has "$side" "$b" && { "$dir/$b" --session 1 2>/dev/null || true; } >>"$work/$side.$b"
    done
    # Google Benchmark's csv: a header line (name,iterations,real_time,cpu_time,...,<counters>), then one line
    # per benchmark; the header is kept beside the lines.
    if has "$side" ReportSections_bench; then
        "$dir/ReportSections_bench" --benchmark_filter=ElevenSectionsToPdf --benchmark_format=csv \
            >"$work/last" 2>/dev/null || true
        grep -m1 '^name,' "$work/last" >"$work/$side.report.header" || true
        grep '^"BM_ElevenSectionsToPdf' "$work/last" >>"$work/$side.report" || true
    fi
    if has "$side" SessionMemory_bench; then
        "$dir/SessionMemory_bench" --benchmark_format=csv >"$work/last" 2>/dev/null || true
        grep -m1 '^name,' "$work/last" >"$work/$side.memory.header" || true
        grep '^"BM_' "$work/last" >>"$work/$side.memory" || true
    fi
}

for rep in $(seq "$reps"); do
    if [ $((rep % 2)) = 1 ]; then order=(base current); else order=(current base); fi
    for side in "${order[@]}"; do
        echo "repetition $rep/$reps: $side (load $(cut -d' ' -f1 /proc/loadavg))" >&2
        run_side "$side"
    done
done

base_program=$(find "$base_build" -name Zorpa2022 -type f -perm -u+x | head -1)
echo "mapped starts ..." >&2
BASELINE=$base_program bench/startup_mapped.sh "$current_build" "$starts" >"$work/startup" 2>/dev/null || true
load_end=$(cut -d' ' -f1-3 /proc/loadavg)

# --- the table ---
current_rev="$(git rev-parse --short=7 HEAD)$(git diff --quiet HEAD -- . ':!build' || echo +)"
row() { printf '%-52s %-24s %-24s %s\n' "$1" "$2" "$3" "$4"; }
# Median and nearest-rank percentiles of a column of numbers: "median p95 p99" (empty when none).
percentiles() {
    sort -n | awk '{v[NR]=$1}
        function at(p,  r) { r = int(p * NR); if (r < p * NR) r++; if (r < 1) r = 1; return v[r] }
        END { if (NR) printf "%.2f %.2f %.2f %d", at(0.5), at(0.95), at(0.99), NR }'
}
# "min/median/max" of a column.
spread() {
    sort -n | awk '{v[NR]=$1} END { if (NR) printf "%.1f/%.1f/%.1f", v[1], v[int((NR+1)/2)], v[NR] }'
}
median() { sort -n | awk '{v[NR]=$1} END { if (NR) printf "%.2f", v[int((NR+1)/2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a != "" && b != "" && b + 0 != 0) printf "%.2f x", a / b }'; }
# The edits of one kind and way from the raw lines ("raw <kind words> [way] <ms>"; a revision without the way
# paused before each edit).
edit_times() {
    local side=$1 kind=$2 way=$3
    [ -f "$work/$side.edit" ] || return 0
    awk -v kind="$kind" -v way="$way" '$1 == "raw" {
        w = ($(NF-1) == "paused" || $(NF-1) == "back-to-back") ? $(NF-1) : "paused"
        k = $2 " " $3
        if (k == kind && w == way) print $NF }' "$work/$side.edit"
}
# "median/p95/p99 (n=...)" from what percentiles printed; "-" for nothing.
edit_cell() {
    [ -n "$1" ] && awk -v s="$1" 'BEGIN { split(s, f, " "); printf "%s/%s/%s (n=%s)", f[1], f[2], f[3], f[4] }' || echo -
}
# Paints per edit, the mean of the summary lines of one kind and way.
edit_paints() {
    local side=$1 kind=$2 way=$3
    [ -f "$work/$side.edit" ] || return 0
    awk -v kind="$kind" -v way="$way" '$1 != "raw" && /paints\/edit/ {
        k = $1 " " $2; w = ($3 == "median") ? "paused" : $3
        for (i = 1; i < NF; i++) if ($i == "paints/edit") p = $(i+1)
        if (k == kind && w == way) { s += p; n++ } } END { if (n) printf "%.1f", s / n }' "$work/$side.edit"
}

echo
echo "Series $short (base) beside $current_rev (current), $reps repetitions alternating, $start_time-$(date -u +%H:%M) UTC"
echo "load average at the start: $load_start; at the end: $load_end"
row "" "base $short" "current $current_rev" "current/base"
for kind in "Bezit commit" "Personalia date" "Testament choice" "Scenarios choice"; do
    for way in paused back-to-back; do
        b=$(edit_times base "$kind" "$way" | percentiles)
        c=$(edit_times current "$kind" "$way" | percentiles)
        [ -z "$b$c" ] && continue
        p99=$(ratio "$(cut -d' ' -f3 <<<"$c")" "$(cut -d' ' -f3 <<<"$b")")
        row "edit $kind, $way: ms median/p95/p99" "$(edit_cell "$b")" "$(edit_cell "$c")" "${p99:+$p99 (p99)}"
        bp=$(edit_paints base "$kind" "$way")
        cp=$(edit_paints current "$kind" "$way")
        row "  paints per edit" "${bp:--}" "${cp:--}" "$(ratio "$cp" "$bp")"
    done
done
for pair in FirstChart_bench:chart FirstPreview_bench:preview; do
    b=${pair%%:*}
    what=${pair#*:}
    for moment in first later; do
        bv=$([ -f "$work/base.$b" ] && awk -v m=$moment '$1 == m { print $2 }' "$work/base.$b" | spread || true)
        cv=$([ -f "$work/current.$b" ] && awk -v m=$moment '$1 == m { print $2 }' "$work/current.$b" | spread || true)
        bm=$([ -f "$work/base.$b" ] && awk -v m=$moment '$1 == m { print $2 }' "$work/base.$b" | median || true)
        cm=$([ -f "$work/current.$b" ] && awk -v m=$moment '$1 == m { print $2 }' "$work/current.$b" | median || true)
        row "$moment $what: ms min/median/max" "${bv:--}" "${cv:--}" "$(ratio "$cm" "$bm")"
    done
done
# A column of one side's csv lines of a benchmark, found by its name in the header kept beside them.
csv_column() {
    local side=$1 file=$2 column=$3
    [ -f "$work/$side.$file.header" ] && [ -f "$work/$side.$file" ] || return 0
    awk -F, -v col="$column" 'NR == FNR { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); if ($i == col) c = i }; next }
        c { print $c }' "$work/$side.$file.header" "$work/$side.$file"
}
for entry in "report:real_time:11 sections to PDF: wall ms" \
            "report:cpu_ms_all_threads:11 sections to PDF: CPU ms" \
            "report:first_batch_wall_ms:first PDF batch: wall ms" \
            "report:first_batch_cpu_ms:first PDF batch: CPU ms" \
            "memory:rss_minimal_MB:resident, minimal program: MB" \
            "memory:rss_10_reports_MB:resident after ten reports: MB" \
            "memory:rss_10_charts_MB:resident after ten charts: MB" \
            "memory:above_minimal_MB:a day's work above the minimal: MB"; do
    file=${entry%%:*}
    rest=${entry#*:}
    column=${rest%%:*}
    label=${rest#*:}
    values=()
    medians=()
    for side in base current; do
        v=$(csv_column "$side" "$file" "$column" | spread)
        values+=("${v:--}")
        medians+=("$(csv_column "$side" "$file" "$column" | median)")
    done
    [ "${values[0]}${values[1]}" = "--" ] && continue
    row "$label min/median/max" "${values[0]}" "${values[1]}" "$(ratio "${medians[1]}" "${medians[0]}")"
done
echo
echo "mapped start (bench/startup_mapped.sh, $starts starts per case; ratios to the minimal program):"
sed 's/^/  /' "$work/startup"
