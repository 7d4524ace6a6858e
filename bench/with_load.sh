#!/usr/bin/env bash
# Runs a command while other work keeps the machine busy: N loops that never wait (default 20), warmed up until the
# load average is near N. By default each loop is a program of its own, in its own session, as the programs a user
# runs beside this one are; with --same-session the loops share the command's session, so a scheduler that groups
# by session (Linux's autogroup) weighs them as part of the command, the harshest case.
#
#   bench/with_load.sh [--loops=N] [--same-session] [--warm=SECONDS] -- command [arguments]
set -euo pipefail

loops=20
same_session=0
warm=60
while [ $# -gt 0 ]; do
    case "$1" in
        --loops=*) loops="${1#--loops=}" ;;
        --same-session) same_session=1 ;;
        --warm=*) warm="${1#--warm=}" ;;
        --) shift; break ;;
        *) echo "usage: $0 [--loops=N] [--same-session] [--warm=SECONDS] -- command [arguments]" >&2; exit 2 ;;
    esac
    shift
done
[ $# -gt 0 ] || { echo "no command given" >&2; exit 2; }

pids=()
stop() { [ ${#pids[@]} -eq 0 ] || kill "${pids[@]}" 2>/dev/null || true; }
trap stop EXIT

for _ in $(seq "$loops"); do
    # A script's background job leads no process group, so setsid needs no fork: $! is the loop itself.
    if [ "$same_session" = 1 ]; then
        sh -c 'while :; do :; done' &
    else
        setsid sh -c 'while :; do :; done' &
    fi
    pids+=($!)
done
echo "with_load: $loops loops ($([ "$same_session" = 1 ] && echo "in this session" || echo "each in its own session")), warming ${warm} s" >&2
sleep "$warm"
"$@"
