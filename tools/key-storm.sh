#!/usr/bin/env bash
# key-storm.sh PROGRAM [SEED] [EVENTS]
# Drives the program's real main window on the X display in $DISPLAY (Xvfb with a window manager) with EVENTS random
# keys and clicks (default 5000), Ctrl and Alt combinations included, from a fixed SEED (default 1): typed text,
# navigation and function keys, Ctrl, Alt and Ctrl+Shift with every letter, left, right and double clicks anywhere in
# the active window. A program that ends by a key (a close through its menu) is started again. At the end it is sent
# SIGTERM, as the desktop does at logging out, and must be gone within 30 s. Whenever the keyboard is not with a
# window of the program, its newest visible window gets it back first.
# Fails on a crash (a signal, or a report of the sanitizers when the program is built with them), an exit code other
# than 0, or a program that does not end.
# Needs xdotool; the program runs with settings, documents and home of its own. Example, on display :93:
#   Xvfb :93 -screen 0 1024x768x24 & DISPLAY=:93 openbox &
#   DISPLAY=:93 tools/key-storm.sh build/asan/app/Zorpa2022 7 5000
set -euo pipefail
program=$(realpath "$1")
seed=${2:-1}
events=${3:-5000}
: "${DISPLAY:?key-storm.sh needs an X display in DISPLAY}"
command -v xdotool >/dev/null || { echo "key-storm.sh: xdotool is missing (apt-get install xdotool)" >&2; exit 2; }

work=$(mktemp -d)
trap 'kill -KILL "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -m 0700 "$work/run" "$work/home"
# Random clicks reach the file dialogs and may save anywhere they can: run by root, the program runs as nobody.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    chown -R 65534:65534 "$work"
    chmod 0755 "$work"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
export ZORPA_ROOT="$work/root" XDG_RUNTIME_DIR="$work/run" HOME="$work/home"
export ASAN_OPTIONS="log_path=$work/sanitizer:detect_leaks=0:abort_on_error=0" UBSAN_OPTIONS="log_path=$work/sanitizer:print_stacktrace=1:halt_on_error=1"
RANDOM=$seed

pid=0
starts=0
fail() {
    echo "key-storm.sh: $*" >&2
    echo "key-storm.sh: seed $seed, event $sent of $events, start $starts" >&2
    cat "$work"/sanitizer.* 2>/dev/null | head -80 >&2 || true
    exit 1
}

start() {
    "${as_user[@]}" "$program" >"$work/out.$starts" 2>&1 &
    pid=$!
    starts=$((starts + 1))
    local tries=0
    until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ "$tries" -le 600 ] || fail "no window within 60 s of start $starts"
        kill -0 "$pid" 2>/dev/null || ended
        sleep 0.1
    done
    sleep 2 # the start's own box (the splash) and the deferred pages
}

# The program ended on its own: fine when by a close (code 0), a fault otherwise.
ended() {
    local code=0
    wait "$pid" || code=$?
    [ "$code" -eq 0 ] || fail "the program ended with $code"
    ls "$work"/sanitizer.* >/dev/null 2>&1 && fail "the sanitizers reported"
    start
}

keys_plain=(Tab ISO_Left_Tab Return Escape Up Down Left Right Home End Prior Next BackSpace Delete Insert space
    F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 shift+F10 ctrl+Insert shift+Insert shift+Delete ctrl+Delete ctrl+Home
    ctrl+End ctrl+Tab shift+Tab comma period minus plus slash asterisk)
letters=(a b c d e f g h i j k l m n o p q r s t u v w x y z)
words=(Piet 1000 01011960 12,5 -3 999999999 abc 0 31022020 x)

key() { xdotool key --clearmodifiers "$1" 2>/dev/null || true; }

# Every event goes to a window of the program: when the keyboard went elsewhere (a menu of the window manager, no
# window at all), the program's newest visible window (a dialog before the main window) gets it back.
refocused=0
focus_program() {
    local focused owner window
    focused=$(xdotool getwindowfocus 2>/dev/null || true)
    owner=$(xdotool getwindowpid "$focused" 2>/dev/null || true)
    [ "$owner" = "$pid" ] && return
    xdotool key Escape 2>/dev/null || true
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort -n | tail -1)
    [ -n "$window" ] || return
    xdotool windowactivate "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null || true
    refocused=$((refocused + 1))
}

sent=0
start
while [ "$sent" -lt "$events" ]; do
    kill -0 "$pid" 2>/dev/null || ended
    focus_program
    r=$((RANDOM % 100))
    if [ "$r" -lt 25 ]; then
        key "${letters[RANDOM % 26]}"
    elif [ "$r" -lt 32 ]; then
        key "$((RANDOM % 10))"
    elif [ "$r" -lt 50 ]; then
        key "${keys_plain[RANDOM % ${#keys_plain[@]}]}"
    elif [ "$r" -lt 60 ]; then
        key "ctrl+${letters[RANDOM % 26]}"
    elif [ "$r" -lt 66 ]; then
        key "alt+${letters[RANDOM % 26]}"
    elif [ "$r" -lt 69 ]; then
        key "ctrl+shift+${letters[RANDOM % 26]}"
    elif [ "$r" -lt 72 ]; then
        xdotool type --delay 5 "${words[RANDOM % ${#words[@]}]}" 2>/dev/null || true
    else
        # A click somewhere in the window that has the keyboard (a dialog when one is open).
        geometry=$(xdotool getwindowfocus getwindowgeometry --shell 2>/dev/null || true)
        if [ -n "$geometry" ]; then
            eval "$geometry"
            x=$((X + RANDOM % (WIDTH > 0 ? WIDTH : 1)))
            y=$((Y + RANDOM % (HEIGHT > 0 ? HEIGHT : 1)))
            b=$((RANDOM % 10))
            if [ "$b" -lt 7 ]; then
                xdotool mousemove "$x" "$y" click 1 2>/dev/null || true
            elif [ "$b" -lt 9 ]; then
                xdotool mousemove "$x" "$y" click 3 2>/dev/null || true
            else
                xdotool mousemove "$x" "$y" click --repeat 2 1 2>/dev/null || true
            fi
        fi
    fi
    sent=$((sent + 1))
    if [ $((sent % 500)) -eq 0 ]; then
        echo "key-storm.sh: $sent events, start $starts, keyboard given back $refocused times"
        ls "$work"/sanitizer.* >/dev/null 2>&1 && fail "the sanitizers reported"
    fi
    sleep 0.02
done

kill -0 "$pid" 2>/dev/null || ended
kill -TERM "$pid"
for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    fail "the program did not end within 30 s of SIGTERM"
fi
code=0
wait "$pid" || code=$?
[ "$code" -eq 0 ] || fail "the program ended with $code after SIGTERM"
ls "$work"/sanitizer.* >/dev/null 2>&1 && fail "the sanitizers reported"
echo "key-storm.sh: seed $seed, $events events, $starts start(s), keyboard given back $refocused times: no crash, no hang"
