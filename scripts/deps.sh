#!/usr/bin/env bash
# Installs the Debian 12 packages the game and its tests need, only when one is missing.
set -euo pipefail
packages=(cmake ninja-build g++ ccache pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-dejavu-core
  libsqlite3-dev nlohmann-json3-dev libfmt-dev libspdlog-dev libcli11-dev)
# The browser build: Debian's Emscripten and the tools that fetch and unpack source packages and
# make SQLite's single-file source. The browser test needs Chromium and the WebSocket module its
# driver script speaks through.
web_packages=(emscripten node-acorn python3 dpkg-dev xz-utils gcc make tcl)
browser_test_packages=(chromium node-ws nodejs)
case "${1:-}" in
  --test) packages+=(libgtest-dev libgmock-dev googletest libbenchmark-dev xvfb xauth
                     "${web_packages[@]}" "${browser_test_packages[@]}") ;;
  --web) packages+=("${web_packages[@]}") ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
