#!/usr/bin/env bash
# Big-number speed against break_infinity.js, the usual big-number library of incremental games.
#
#   bench/bignum-vs-break-infinity.sh [PATH_TO_VORNIK_BENCH]
#
# Runs our BigNumber benchmarks, installs break_infinity.js from the npm registry into a throw-away
# folder (never into the repository), times the same operations on the same numbers in Node.js and
# prints one table: nanoseconds per operation, ours and theirs, and the speed-up.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"

bench="${1:-}"
if [[ -z "$bench" ]]; then
    for candidate in "$root/build/release/bench/vornik-bench" "$root/build/dev/bench/vornik-bench"; do
        if [[ -x "$candidate" ]]; then
            bench="$candidate"
            break
        fi
    done
fi
if [[ -z "$bench" || ! -x "$bench" ]]; then
    echo "error: vornik-bench not found; build it (cmake --preset release && cmake --build --preset release)" \
         "or pass its path" >&2
    exit 2
fi
for tool in node npm; do
    if ! command -v "$tool" >/dev/null; then
        echo "error: $tool is needed for the break_infinity.js side" >&2
        exit 2
    fi
done

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

echo "vornik-bench: $bench" >&2
# Best of five on both sides: the figures should not depend on what else the machine is doing.
"$bench" --benchmark_filter='^BM_BigNumber' --benchmark_repetitions=5 --benchmark_format=json >"$scratch/ours.json"

echo "installing break_infinity.js into a scratch folder..." >&2
echo '{"private":true}' >"$scratch/package.json"
(cd "$scratch" && npm install --no-audit --no-fund --loglevel=error break_infinity.js >/dev/null)

echo "timing break_infinity.js with node $(node --version)..." >&2
node "$here/bignum-node.mjs" "$scratch" "$scratch/ours.json"
