#!/bin/bash
# Start-up of the whole process, as a player waits for it: from the launch to the end of the first
# frame (the game logs that line), and to the process's exit, for a new player and a two-hour save.
# Usage: bench/startup.sh [path/to/vornik] [runs]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
vornik=${1:-"$here/build/release/app/vornik"}
runs=${2:-15}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Milliseconds since midnight of a "[HH:MM:SS.mmm]" log time or of bash's launch clock.
log_ms() { local t=${1#[}; t=${t%]}; IFS=':.' read -r h m s ms <<<"$t"; echo $(( (10#$h * 3600 + 10#$m * 60 + 10#$s) * 1000 + 10#$ms )); }
clock_ms() { local sec=${1%.*} frac=${1#*.}; echo $(( $(log_ms "[$(printf '%(%H:%M:%S)T' "$sec").000]") + 10#${frac:0:3} )); }
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)] " (" a[1] " to " a[NR] ")"}'; }

echo "making a two-hour save (autoplay, seed 1)..."
mkdir "$work/save"
"$vornik" --headless --autoplay --seed 1 --seconds 7200 --data "$work/save" --log-level warn >/dev/null 2>&1

for kind in new save; do
    first=() whole=()
    for _ in $(seq "$runs"); do
        if [ "$kind" = new ]; then rm -rf "$work/new"; mkdir "$work/new"; data=$work/new; else data=$work/save; fi
        start=$EPOCHREALTIME
        "$vornik" --headless --frames 1 --data "$data" >/dev/null 2>&1
        end=$EPOCHREALTIME
        line=$(grep -a "first frame .* ms after start" "$data/vornik.log" | tail -1)
        launched=$(clock_ms "$start")
        shown=$(( $(log_ms "${line%% *}") - launched ))
        (( shown < 0 )) && shown=$(( shown + 86400000 ))
        first+=("$shown")
        whole+=($(( $(clock_ms "$end") - launched )))
    done
    label=$([ "$kind" = new ] && echo "new player   " || echo "two-hour save")
    echo "$label to the first frame: median $(median "${first[@]}") ms; whole process: median $(median "${whole[@]}") ms"
done
