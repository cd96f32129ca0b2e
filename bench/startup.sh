#!/bin/bash
# Start-up of the whole process, as a player waits for it: from the launch to the end of the first
# frame (the game logs that line), and to the process's exit, for a new player and a two-hour save.
# Given several builds, their runs take turns, so a change in the machine's load falls on all alike.
# Usage: bench/startup.sh [-n RUNS] [path/to/vornik ...]   (default: 15 runs of the release build)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
runs=15
if [ "${1:-}" = -n ]; then runs=$2; shift 2; fi
[ $# -gt 0 ] || set -- "$here/build/release/app/vornik"
for b in "$@"; do [ -x "$b" ] || { echo "startup.sh: no program at $b" >&2; exit 2; }; done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Milliseconds since midnight of a "[HH:MM:SS.mmm]" log time or of bash's launch clock.
log_ms() { local t=${1#[}; t=${t%]}; IFS=':.' read -r h m s ms <<<"$t"; echo $(( (10#$h * 3600 + 10#$m * 60 + 10#$s) * 1000 + 10#$ms )); }
clock_ms() { local sec=${1%.*} frac=${1#*.}; echo $(( $(log_ms "[$(printf '%(%H:%M:%S)T' "$sec").000]") + 10#${frac:0:3} )); }
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)] " (" a[1] " to " a[NR] ")"}'; }

echo "making a two-hour save (autoplay, seed 1)..."
mkdir "$work/save"
"$1" --headless --autoplay --seed 1 --seconds 7200 --data "$work/save" --log-level warn >/dev/null 2>&1

declare -A first whole
for _ in $(seq "$runs"); do
    for i in $(seq $#); do
        vornik=${!i}
        for kind in new save; do
            if [ "$kind" = new ]; then rm -rf "$work/new"; mkdir "$work/new"; data=$work/new; else data=$work/save; fi
            start=$EPOCHREALTIME
            "$vornik" --headless --frames 1 --data "$data" >/dev/null 2>&1
            end=$EPOCHREALTIME
            line=$(grep -a "first frame .* ms after start" "$data/vornik.log" | tail -1)
            [ -n "$line" ] || { echo "startup.sh: $vornik logged no first frame" >&2; exit 1; }
            launched=$(clock_ms "$start")
            shown=$(( $(log_ms "${line%% *}") - launched ))
            (( shown < 0 )) && shown=$(( shown + 86400000 ))
            first[$i$kind]+="$shown "
            whole[$i$kind]+="$(( $(clock_ms "$end") - launched )) "
        done
    done
done
for i in $(seq $#); do
    [ $# -gt 1 ] && echo "${!i}:"
    for kind in new save; do
        label=$([ "$kind" = new ] && echo "new player   " || echo "two-hour save")
        # shellcheck disable=SC2086
        echo "  $label to the first frame: median $(median ${first[$i$kind]}) ms; whole process: median $(median ${whole[$i$kind]}) ms"
    done
done
