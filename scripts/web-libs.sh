#!/usr/bin/env bash
# Builds the libraries the browser build links, for WebAssembly, from Debian's source packages:
# SDL2, FreeType, SDL2_ttf, SDL2_image, SDL2_mixer, SQLite, fmt, spdlog, and the header-only JSON and
# command-line parsers. Everything goes under build/web-libs; a library already built from the
# same source version is skipped, so a second run only checks.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD/build/web-libs"
src="$root/src"
prefix="$root/prefix"
logs="$root/logs"
mkdir -p "$src" "$prefix" "$logs"
jobs="${VORNIK_WEB_JOBS:-$(nproc)}"
# emcc's optimiser runs on Debian's node modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# apt-get source needs source lines; a fresh machine has only binary ones. Ours mirror the
# machine's own binary lines, so the sources match the installed versions.
have_deb_src() {
  grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null
}
if ! have_deb_src; then
  echo "== adding Debian source lines"
  tmp=$(mktemp)
  if ls /etc/apt/sources.list.d/*.sources >/dev/null 2>&1; then
    for f in /etc/apt/sources.list.d/*.sources; do
      grep -q 'debian' "$f" || continue
      sed -E 's/^Types:.*/Types: deb-src/' "$f" >>"$tmp"
      echo >>"$tmp"
    done
    [ -s "$tmp" ] && $sudo cp "$tmp" /etc/apt/sources.list.d/vornik-deb-src.sources
  fi
  if [ ! -s "$tmp" ] && [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$tmp"
    $sudo cp "$tmp" /etc/apt/sources.list.d/vornik-deb-src.list
  fi
  rm -f "$tmp"
  $sudo apt-get update -qq
fi

# Fetches the Debian source of `package` into src/ once; prints its unpacked folder.
fetch() {
  local package=$1 version dir
  version=$(apt-cache showsrc "$package" 2>/dev/null | awk '/^Version:/{print $2; exit}')
  [ -n "$version" ] || { echo "no Debian source for $package" >&2; exit 1; }
  local stamp="$src/$package.fetched"
  if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$version" ]; then
    rm -rf "$src/$package"
    mkdir -p "$src/$package"
    (cd "$src/$package" && apt-get source -qq --only-source "$package" >"$logs/$package-fetch.log" 2>&1) ||
      { echo "apt-get source $package failed (see $logs/$package-fetch.log)" >&2; exit 1; }
    echo "$version" >"$stamp"
  fi
  dir=$(find "$src/$package" -mindepth 1 -maxdepth 1 -type d | head -1)
  echo "$dir"
}

# Runs the build of one library unless the same version is already installed in the prefix.
built() { [ -f "$prefix/.built-$1" ] && [ "$(cat "$prefix/.built-$1")" = "$(cat "$src/$1.fetched")" ]; }
mark() { cp "$src/$1.fetched" "$prefix/.built-$1"; }

cmake_lib() {
  local package=$1 dir=$2
  shift 2
  local bdir="$root/obj/$package"
  rm -rf "$bdir"
  echo "== $package"
  emcmake cmake -S "$dir" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$logs/$package-configure.log" 2>&1 ||
    { echo "configuring $package failed (see $logs/$package-configure.log)" >&2; exit 1; }
  cmake --build "$bdir" -j "$jobs" >"$logs/$package-build.log" 2>&1 &&
    cmake --install "$bdir" >>"$logs/$package-build.log" 2>&1 ||
    { echo "building $package failed (see $logs/$package-build.log)" >&2; exit 1; }
  mark "$package"
}

lib_sdl2() {
  local dir
  dir=$(fetch libsdl2)
  built libsdl2 && return
  cmake_lib libsdl2 "$dir" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}

lib_freetype() {
  local dir
  dir=$(fetch freetype)
  built freetype && return
  cmake_lib freetype "$dir" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

lib_sdl2_ttf() {
  local dir
  dir=$(fetch libsdl2-ttf)
  built libsdl2-ttf && return
  cmake_lib libsdl2-ttf "$dir" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}

lib_sdl2_image() {
  local dir
  dir=$(fetch libsdl2-image)
  built libsdl2-image && return
  # Only PNG is read; the bundled single-file decoder needs no other library.
  cmake_lib libsdl2-image "$dir" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF
}

lib_sdl2_mixer() {
  local dir
  dir=$(fetch libsdl2-mixer)
  built libsdl2-mixer && return
  # The game's sounds are synthesised as PCM and WAV: no decoder library is needed.
  cmake_lib libsdl2-mixer "$dir" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON
}

lib_sqlite() {
  local dir
  dir=$(fetch sqlite3)
  built sqlite3 && return
  echo "== sqlite3"
  local bdir="$root/obj/sqlite3"
  rm -rf "$bdir"
  mkdir -p "$bdir"
  # Debian's source has no single-file amalgamation: the native build makes one, which emcc then
  # compiles on its own.
  (cd "$bdir" && "$dir/configure" --disable-tcl >"$logs/sqlite3-configure.log" 2>&1 &&
    make sqlite3.c >"$logs/sqlite3-build.log" 2>&1) ||
    { echo "making the SQLite amalgamation failed (see $logs)" >&2; exit 1; }
  emcc -O2 -c "$bdir/sqlite3.c" -o "$bdir/sqlite3.o" -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_WAL \
    -DSQLITE_ENABLE_FTS5=0 >>"$logs/sqlite3-build.log" 2>&1
  mkdir -p "$prefix/lib" "$prefix/include"
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$bdir/sqlite3.o"
  cp "$bdir/sqlite3.h" "$bdir/sqlite3ext.h" "$prefix/include/" 2>/dev/null || cp "$bdir/sqlite3.h" "$prefix/include/"
  mark sqlite3
}

lib_fmt() {
  local dir
  dir=$(fetch fmtlib)
  built fmtlib && return
  cmake_lib fmtlib "$dir" -DFMT_TEST=OFF -DFMT_DOC=OFF
}

lib_spdlog() {
  local dir
  dir=$(fetch spdlog)
  built spdlog && return
  cmake_lib spdlog "$dir" -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF -DSPDLOG_BUILD_TESTS=OFF \
    -DSPDLOG_BUILD_BENCH=OFF -DSPDLOG_BUILD_SHARED=OFF
}

lib_json() {
  local dir
  dir=$(fetch nlohmann-json3)
  built nlohmann-json3 && return
  cmake_lib nlohmann-json3 "$dir" -DJSON_BuildTests=OFF -DJSON_Install=ON
}

lib_cli11() {
  local dir
  dir=$(fetch cli11)
  built cli11 && return
  cmake_lib cli11 "$dir" -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF
}

lib_sdl2
lib_freetype
lib_sdl2_ttf
lib_sdl2_image
lib_sdl2_mixer
lib_sqlite
lib_fmt
lib_spdlog
lib_json
lib_cli11
echo "== browser libraries ready"
