#!/bin/sh
# Peak resident memory of a two-hour headless autoplay run (game time), and its wall time.
# Usage: bench/peak-memory.sh [path/to/vornik] [seconds]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
vornik=${1:-"$here/build/dev/app/vornik"}
seconds=${2:-7200}
if [ ! -x /usr/bin/time ]; then
    # GNU time (Debian's package "time") reports the peak resident set size.
    if [ "$(id -u)" = 0 ]; then apt-get install -y time >/dev/null; else sudo apt-get install -y time >/dev/null; fi
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
/usr/bin/time -v "$vornik" --headless --autoplay --seed 1 --seconds "$seconds" --data "$data" \
    --report "$data/report.json" --log-level warn 2>"$data/time.txt" >/dev/null
peak=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$data/time.txt")
wall=$(sed -n 's/^[[:space:]]*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$data/time.txt")
echo "autoplay ${seconds} s headless: peak resident ${peak} KiB, wall ${wall}"
