#!/bin/sh
# Builds the libraries of the browser build for WebAssembly from Debian's own source packages,
# at the versions the desktop build links against, and keeps them outside the clone so that
# another clone on the same machine reuses them.
#   wasm_deps.sh --prefix   prints the install folder (it depends on the versions only)
#   wasm_deps.sh            builds into that folder unless it is already complete
# HM_WASM_CACHE overrides the cache root (default ~/.cache/hamster-mine/wasm).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=${HM_WASM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/hamster-mine/wasm}
jobs=${JOBS:-4}

# The desktop packages whose sources are built; their source versions name the cache.
desktop="libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfreetype-dev libbox2d-dev libsqlite3-dev"
sources=$(dpkg-query -W -f='${source:Package}=${source:Version}\n' $desktop | sort -u)
emcc_version=$(emcc -dumpversion 2>/dev/null || echo unknown)
key=$( (echo "$sources"; echo "emcc $emcc_version"; cat "$here/wasm_deps.sh" "$here/fetch_sources.sh") |
  sha256sum | cut -c1-16)
prefix="$root/$key"
if [ "${1:-}" = --prefix ]; then
  echo "$prefix"
  exit 0
fi
[ -f "$prefix/complete" ] && exit 0

mkdir -p "$root"
exec 9>"$root/lock"
flock 9
[ -f "$prefix/complete" ] && exit 0

work="$root/work-$key"
stage="$prefix.partial"
rm -rf "$work" "$stage"
mkdir -p "$work" "$stage"
echo "Building the wasm libraries into $prefix (once per machine)"
# shellcheck disable=SC2086
"$here/fetch_sources.sh" "$work" $sources >"$work/fetch.log" 2>&1 || {
  cat "$work/fetch.log"
  exit 1
}
src() { find "$work/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

export NODE_PATH=/usr/share/nodejs
flags="-O2"
cmake_lib() {
  name=$1
  dir=$2
  shift 2
  echo "  $name"
  emcmake cmake -S "$dir" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_INSTALL_PREFIX="$stage" \
    -DCMAKE_PREFIX_PATH="$stage" -DCMAKE_FIND_ROOT_PATH="$stage" -DBUILD_SHARED_LIBS=OFF \
    "$@" >"$work/$name.log" 2>&1 &&
    cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 || {
    tail -40 "$work/$name.log"
    exit 1
  }
}

cmake_lib sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF
cmake_lib freetype "$(src freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib sdl2-ttf "$(src libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF
# Sprites are SVG; PNG goes through the bundled stb reader, so no libpng or zlib is needed.
cmake_lib sdl2-image "$(src libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_PNG=ON \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
  -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF
# Sound clips are WAV, or Ogg Vorbis (through the bundled stb reader); nothing else is decoded.
cmake_lib sdl2-mixer "$(src libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB \
  -DSDL2MIXER_WAVE=ON
cmake_lib box2d "$(src box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
  -DBOX2D_BUILD_DOCS=OFF

# SQLite's source tree makes its single-file amalgamation with host tools (tclsh, a host C
# compiler); that one file is then compiled for wasm: one thread, no extensions, and exclusive
# locking by default, so that the save's WAL journal keeps its index in the heap instead of
# shared memory (the browser's file system has none to share, and nothing else opens the file).
echo "  sqlite3"
sqlite_src=$(src sqlite3)
mkdir -p "$work/build-sqlite3"
(cd "$work/build-sqlite3" && "$sqlite_src/configure" --disable-tcl >"$work/sqlite3.log" 2>&1 &&
  make sqlite3.c >>"$work/sqlite3.log" 2>&1 &&
  emcc $flags -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_LOCKING_MODE=1 \
    -c sqlite3.c -o sqlite3.o >>"$work/sqlite3.log" 2>&1 &&
  emar rcs "$stage/lib/libsqlite3.a" sqlite3.o &&
  cp sqlite3.h sqlite3ext.h "$stage/include/") || {
  tail -40 "$work/sqlite3.log"
  exit 1
}

echo "$sources" >"$stage/versions"
touch "$stage/complete"
rm -rf "$prefix"
mv "$stage" "$prefix"
rm -rf "$work"
echo "wasm libraries ready in $prefix"
