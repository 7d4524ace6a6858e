#!/bin/sh
# start-check.sh PROGRAM
# Starts the program on Qt's offscreen platform with settings of its own, checks that it is running once it holds
# its single-instance lock, ends it as the desktop does at logging out (SIGTERM) and checks that it ended on its own.
set -eu
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/run"
ZORPA_ROOT="$work/root" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen "$program" &
pid=$!
tries=0
until [ -n "$(ls "$work/run" 2>/dev/null)" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$pid" 2>/dev/null; then
        echo "start-check.sh: $program did not start" >&2
        kill -KILL "$pid" 2>/dev/null || true
        exit 1
    fi
    sleep 0.1
done
sleep 1
if ! kill -0 "$pid" 2>/dev/null; then
    echo "start-check.sh: $program ended during its start" >&2
    exit 1
fi
kill -TERM "$pid"
code=0
wait "$pid" || code=$?
if [ "$code" -ne 0 ]; then
    echo "start-check.sh: $program ended with $code after SIGTERM" >&2
    exit 1
fi
echo "start-check.sh: $program started and ended normally"
