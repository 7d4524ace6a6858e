# Shared by bench/startup_mapped.sh and bench/startup_instructions.sh, sourced from the source folder.

# Builds the program and the minimal one in the build folder $1 (a Release build made there if it has none) and
# sets program and minimal; makes work, a scratch folder that goes at the end with the display; starts the display
# and sets case_file, the case the starts with a case open; lists the copies to start in programs, with their names:
# the minimal one, the program and BASELINE=<program> when given.
prepare_starts() {
    local build=$1
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    fi
    cmake --build "$build" --parallel 3 --target Zorpa2022 QvsRssReader MinimalWindow >/dev/null
    program=$(find "$build" -name Zorpa2022 -type f -perm -u+x | head -1)
    minimal=$(find "$build" -name MinimalWindow -type f -perm -u+x | head -1)
    work=$(mktemp -d)
    trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
    start_display
    case_file=$PWD/fuzz/corpus/case_file/realistic_t.S22V
    programs=("$(staged "$minimal")" "$(staged "$program")")
    names=(minimal program)
    if [ -n "${BASELINE:-}" ]; then
        programs+=("$(staged "$BASELINE")")
        names+=(baseline)
    fi
}

# Xvfb on a display number no other server holds, which it tells once it listens (XVFB_DISPLAY=:NN takes that one);
# sets xvfb (its process) and display, and exports DISPLAY and QT_QPA_PLATFORM for the starts.
start_display() {
    if [ -n "${XVFB_DISPLAY:-}" ]; then
        echo "${XVFB_DISPLAY#:}" >"$work/display"
        Xvfb "$XVFB_DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    else
        Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    fi
    xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    display=:$(head -1 "$work/display")
    for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
    export DISPLAY=$display QT_QPA_PLATFORM=xcb
}

# Each program starts from a copy made here, its folder with it: a file the linker has just written faults some ten
# pages more at a start than a copy of it (as the page cache holds it), which would tell builds apart by how they
# were written rather than by what they do.
staged() {
    local folder
    folder=$(mktemp -d "$work/program-XXXXXX")
    cp -r "$(dirname "$1")/." "$folder/"
    echo "$folder/$(basename "$1")"
}
