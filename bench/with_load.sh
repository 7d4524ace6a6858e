#!/usr/bin/env bash
# Runs a command while other work keeps the machine busy: N loops that never wait (default 20), warmed up until the
# load average is near N. How the scheduler weighs them against the command depends on how they are grouped, since
# Linux's autogroup shares the processors between sessions first:
#   (default)        each loop is a program of its own, in its own session: twenty busy programs;
#   --one-program    the loops share one session of their own, as the processes of one busy program (a build, a
#                    backup) do;
#   --same-session   the loops share the command's session, so they count as part of the command.
#
#   bench/with_load.sh [--loops=N] [--one-program|--same-session] [--warm=SECONDS] -- command [arguments]
set -euo pipefail

loops=20
grouping=programs
warm=60
while [ $# -gt 0 ]; do
    case "$1" in
        --loops=*) loops="${1#--loops=}" ;;
        --one-program) grouping=one-program ;;
        --same-session) grouping=same-session ;;
        --warm=*) warm="${1#--warm=}" ;;
        --) shift; break ;;
        *) echo "usage: $0 [--loops=N] [--one-program|--same-session] [--warm=SECONDS] -- command [arguments]" >&2
           exit 2 ;;
    esac
    shift
done
[ $# -gt 0 ] || { echo "no command given" >&2; exit 2; }

pids=()
stop() { [ ${#pids[@]} -eq 0 ] || kill -- "${pids[@]}" 2>/dev/null || true; }
trap stop EXIT

case "$grouping" in
    programs)
        for _ in $(seq "$loops"); do
            # A script's background job leads no process group, so setsid needs no fork: $! is the loop itself.
            setsid sh -c 'while :; do :; done' &
            pids+=($!)
        done ;;
    one-program)
        # One session leader whose loops are its children; killing its process group ends them all.
        setsid sh -c 'for i in $(seq "$0"); do sh -c "while :; do :; done" & done; wait' "$loops" &
        pids+=("-$!") ;;
    same-session)
        for _ in $(seq "$loops"); do
            sh -c 'while :; do :; done' &
            pids+=($!)
        done ;;
esac
echo "with_load: $loops loops ($grouping), warming ${warm} s" >&2
sleep "$warm"
"$@"
