#!/usr/bin/env bash
# Builds the browser build's libraries with emcc, once, from the Debian
# source packages fetched into build/web/src: SDL2 (with its emscripten
# backend), FreeType, SDL2_ttf, SDL2_mixer, SDL2_image, Box2D and SQLite.
# Each library leaves a stamp in the prefix, so a later run skips it.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
web=$root/build/web
src=$web/src
prefix=$web/prefix
work=$web/deps-build
jobs=${WEB_JOBS:-3}
mkdir -p "$prefix/include" "$prefix/lib" "$prefix/stamps" "$work"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# The unpacked source tree of one package (its orig tarball).
source_dir() {
  local name=$1
  local dir
  dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$name-*" | head -n1)
  if [[ -z $dir ]]; then
    local tarball
    tarball=$(find "$src" -maxdepth 1 -name "${2:-$name}_*.orig.tar.*" ! -name '*orig-*' | head -n1)
    [[ -n $tarball ]] || { echo "web: no source package for $name in $src" >&2; exit 1; }
    tar -xf "$tarball" -C "$src"
    dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$name-*" | head -n1)
  fi
  echo "$dir"
}

# Configures, builds and installs one CMake project into the prefix.
cmake_dep() {
  local name=$1 dir=$2
  shift 2
  [[ -f $prefix/stamps/$name ]] && return 0
  echo "web: building $name (once)"
  rm -rf "$work/$name"
  emcmake cmake -S "$dir" -B "$work/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.configure.log" 2>&1 ||
    { tail -n 30 "$work/$name.configure.log" >&2; exit 1; }
  cmake --build "$work/$name" -j "$jobs" --target install >"$work/$name.build.log" 2>&1 ||
    { tail -n 30 "$work/$name.build.log" >&2; exit 1; }
  touch "$prefix/stamps/$name"
}

# Threads stay off: the page is served without the cross-origin isolation
# that shared memory needs.
cmake_dep sdl2 "$(source_dir SDL2 libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
cmake_dep freetype "$(source_dir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_dep sdl2_ttf "$(source_dir SDL2_ttf libsdl2-ttf)" -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON
cmake_dep sdl2_mixer "$(source_dir SDL2_mixer libsdl2-mixer)" -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=OFF \
  -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_INSTALL=ON
cmake_dep sdl2_image "$(source_dir SDL2_image libsdl2-image)" -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_INSTALL=ON
cmake_dep box2d "$(source_dir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
  -DBOX2D_BUILD_DOCS=OFF

# SQLite ships its amalgamation only from a built tree (tclsh makes it).
if [[ ! -f $prefix/stamps/sqlite ]]; then
  echo "web: building sqlite (once)"
  dir=$(source_dir sqlite3)
  rm -rf "$work/sqlite" && mkdir -p "$work/sqlite"
  (cd "$work/sqlite" && "$dir/configure" >configure.log 2>&1 && make sqlite3.c >make.log 2>&1) ||
    { echo "web: the SQLite amalgamation could not be made (see $work/sqlite)" >&2; exit 1; }
  # One thread, no extensions to load; journals as files (the store asks
  # for the rollback journal, not WAL, in the browser).
  emcc -O2 -c "$work/sqlite/sqlite3.c" -o "$work/sqlite/sqlite3.o" -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0
  emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite/sqlite3.o"
  cp "$work/sqlite/sqlite3.h" "$prefix/include/"
  touch "$prefix/stamps/sqlite"
fi

# nlohmann/json is header-only: the Debian headers serve both builds.
if [[ ! -d $prefix/include/nlohmann ]]; then
  cp -r /usr/include/nlohmann "$prefix/include/"
fi
