#!/usr/bin/env bash
# Plays four seeds of six hours of game time each with the autoplay bot, in parallel on a release
# build, and prints the balance figures against their targets (scripts/balance-check.py).
#
#     scripts/balance.sh [OUT_DIR] [HOURS]
#
# OUT_DIR (default build/balance) receives seedN.json, seedN.svg and the data folders. The runs
# take a few minutes of wall time each; the test command does not run this.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/balance}"
hours="${2:-6}"
seeds=(1 2 3 4)

cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-4}" --target vornik >/dev/null
binary=build/release/app/vornik

mkdir -p "$out"
# Adverts stop the game's clock and boosts double it: the runs go on a little longer in real time,
# and the check reads only the first HOURS of game time.
seconds=$(python3 -c "print(int($hours * 3600 * 1.1))")
pids=()
for seed in "${seeds[@]}"; do
    rm -rf "$out/data$seed"
    "$binary" --headless --autoplay --seed "$seed" --seconds "$seconds" --data "$out/data$seed" \
        --report "$out/seed$seed.json" 2>"$out/seed$seed.log" &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done

python3 scripts/balance-check.py --hours "$hours" "$out"/seed*.json
