#!/usr/bin/env bash
# Builds the browser version of the game and serves it on this machine:
#   bash scripts/web.sh [--build-only] [--port N]
# Installs Debian's Emscripten and build tools, builds the libraries from Debian's source packages
# (once; kept under build/web-libs), builds the page into build/web/app/site and serves that folder
# on http://localhost:PORT/ (8080 unless --port says otherwise). --build-only stops after the build.
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=0
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --port)
      [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] || { echo "web.sh: --port needs a number" >&2; exit 2; }
      port=$2
      shift
      ;;
    -h | --help)
      sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    *)
      echo "web.sh: unknown option $1 (see --help)" >&2
      exit 2
      ;;
  esac
  shift
done

bash scripts/deps.sh --web
bash scripts/web-libs.sh

echo "== web build"
cmake --preset web >/dev/null
cmake --build --preset web
site=build/web/app/site
echo "== the page is in $site ($(du -sh "$site" | cut -f1) before compression)"
[ "$build_only" -eq 1 ] && exit 0

echo "== serving on http://localhost:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
