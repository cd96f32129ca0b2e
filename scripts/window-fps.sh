#!/usr/bin/env bash
# Frame rate of the game in a real window: starts its own virtual X display (Xvfb), and on each of
# three screens (a busy fight, the merge board, the welcome-back pop-up) plays the game in real time
# for a while, then prints the median frames per second and the frames' lengths. Each screen runs
# twice: paced as the game runs (vsync, else held to 60 a second), and unpaced with vsync off, where
# the frame rate is what the machine could make (the headroom). A measurement, not a test: it
# asserts nothing about the figures.
#
#   scripts/window-fps.sh [--seconds S] [--binary PATH]
#
# The binary defaults to the release build, else the dev build. Drawing goes through whatever
# OpenGL the machine has; under Xvfb that is Mesa's software rasteriser, as on a desktop without a
# graphics driver.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=10
binary=""
while [ $# -gt 0 ]; do
    case "$1" in
        --seconds) seconds="$2"; shift 2 ;;
        --binary) binary="$2"; shift 2 ;;
        *) echo "usage: $0 [--seconds S] [--binary PATH]" >&2; exit 2 ;;
    esac
done
if [ -z "$binary" ]; then
    for b in build/release/app/vornik build/dev/app/vornik; do
        if [ -x "$b" ]; then binary="$b"; break; fi
    done
fi
[ -x "$binary" ] || { echo "$0: no game binary; build it first (cmake --preset release && cmake --build --preset release)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "$0: needs Xvfb" >&2; exit 1; }

scratch=$(mktemp -d)
xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$scratch"
}
trap cleanup EXIT

# A display number nobody holds, between 130 and 199.
display=""
for n in $(seq 130 199); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "$0: no free X display between :130 and :199" >&2; exit 1; }
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
done
export DISPLAY=":$display"

# The requests that bring each screen up before the timed stretch.
setup_fight='{"cmd":"advance","seconds":4}'
setup_merge='{"cmd":"advance","seconds":0.5}
{"cmd":"click","path":"**/TabMerge/bTab"}
{"cmd":"advance","seconds":1}'
setup_welcome='{"cmd":"advance","seconds":4}
{"cmd":"pause","paused":true}
{"cmd":"clock","advanceSeconds":10800}
{"cmd":"pause","paused":false}
{"cmd":"advance","seconds":1}'

echo "load: $(uptime)"
printf '%-8s %-8s %8s %10s %10s %10s %7s\n' screen pace "fps" "median ms" "p95 ms" "max ms" frames
for run in fight:paced merge:paced welcome:paced fight:unpaced merge:unpaced welcome:unpaced; do
    screen=${run%%:*}
    pace=${run#*:}
    data="$scratch/$screen-$pace"
    mkdir -p "$data"
    # The merge board opens at level 50.
    if [ "$screen" = merge ]; then "$binary" store set LEVEL1 50 --int --data "$data" >/dev/null; fi
    setup="setup_$screen"
    paced=true
    vsync=1
    if [ "$pace" = unpaced ]; then paced=false; vsync=0; fi
    printf '%s\n{"cmd":"play","seconds":%s,"paced":%s}\n{"cmd":"quit"}\n' "${!setup}" "$seconds" "$paced" |
        SDL_RENDER_VSYNC=$vsync "$binary" --driver --window --seed 7 --data "$data" --log-level info >"$data/replies" 2>"$data/stderr" || {
        echo "$0: the game failed on the $screen screen:" >&2
        cat "$data/stderr" >&2
        exit 1
    }
    python3 - "$screen" "$pace" "$data/replies" <<'EOF'
import json, sys
screen, pace, path = sys.argv[1], sys.argv[2], sys.argv[3]
replies = [json.loads(line) for line in open(path) if line.strip()]
bad = [r for r in replies if not r.get("ok")]
if bad:
    sys.exit(f"{screen}: {bad[0]}")
play = next(r for r in replies if "fpsMedian" in r)
ms = play["frameMs"]
print(f"{screen:<8} {pace:<8} {play['fpsMedian']:8.1f} {ms['median']:10.2f} {ms['p95']:10.2f} {ms['max']:10.2f} {play['frames']:7d}")
EOF
done
grep -ho 'renderer: window.*' "$scratch"/*/stderr | sort | uniq -c
