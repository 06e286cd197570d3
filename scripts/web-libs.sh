#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the C and C++ libraries the web build links (SDL2, FreeType, Bullet, SQLite, nettle)
# with Emscripten, from Debian's own source packages, into a cache outside the tree, and prints
# the prefix they were installed under. A library is built again only when its source
# package's version or the compiler changes. Emscripten's ports are never used: they download.
# Usage: scripts/web-libs.sh            (the toolchain must be installed: scripts/web.sh does it)
set -euo pipefail

export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"  # Debian's emcc tools find acorn there
jobs="${ARROWGUARD_JOBS:-$(nproc)}"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/arrowguard/web"
root="$cache/emscripten-$(emcc -dumpversion)"
prefix="$root/prefix"
mkdir -p "$cache/src" "$root/build" "$root/stamps" "$prefix/include" "$prefix/lib"

log() { echo "web-libs: $*" >&2; }

# The source package's tree, fetched and unpacked (with Debian's patches) once per version.
source_tree() {
  local package="$1" version dir
  version="$(apt-cache showsrc "$package" | awk '/^Version:/ {print $2; exit}')"
  [ -n "$version" ] || { log "no source package $package (is a deb-src entry there?)"; exit 1; }
  dir="$cache/src/$package-$version"
  if [ ! -f "$dir/.unpacked" ]; then
    log "fetching the source of $package $version"
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get source -qq "$package=$version" >"$dir.log" 2>&1) ||
      { log "apt-get source $package failed:"; tail -5 "$dir.log" >&2; exit 1; }
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1
}

# A library is fresh for one source version and one recipe (its build function below).
stamp_of() { echo "$root/stamps/$1-$(basename "$2")-$(declare -f "build_$1" | sha1sum | cut -c1-12)"; }
fresh() { [ -f "$(stamp_of "$1" "$2")" ]; }
done_with() { touch "$(stamp_of "$1" "$2")"; }

cmake_build() {  # name source-dir cmake-args...
  local name="$1" src="$2"
  shift 2
  local build="$root/build/$name"
  rm -rf "$build"
  emcmake cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" \
    >"$build.log" 2>&1 || { tail -20 "$build.log" >&2; exit 1; }
  cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 || { tail -20 "$build.log" >&2; exit 1; }
  cmake --install "$build" >>"$build.log" 2>&1 || { tail -20 "$build.log" >&2; exit 1; }
}

build_sdl2() {
  local src; src="$(source_tree libsdl2)"
  fresh sdl2 "$src" && return
  log "building SDL2 (about two minutes)"
  cmake_build sdl2 "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  done_with sdl2 "$src"
}

build_freetype() {
  local src; src="$(source_tree freetype)"
  fresh freetype "$src" && return
  log "building FreeType"
  cmake_build freetype "$src" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  done_with freetype "$src"
}

# The collision world and the linear maths only: the game uses no dynamics.
build_bullet() {
  local src; src="$(source_tree bullet)"
  fresh bullet "$src" && return
  log "building Bullet"
  cmake_build bullet "$src" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
  done_with bullet "$src"
}

# The amalgamation is made by the source tree's own Tcl tools, then compiled without threads (the
# page has one), without extension loading, and with exclusive locking, so that the WAL journal
# keeps its index in memory rather than in a shared-memory file the browser's file system lacks.
build_sqlite() {
  local src; src="$(source_tree sqlite3)"
  fresh sqlite "$src" && return
  log "building SQLite"
  local build="$root/build/sqlite"
  rm -rf "$build" && mkdir -p "$build"
  (cd "$build" && "$src/configure" --disable-tcl >"$build.log" 2>&1 && make -j "$jobs" sqlite3.c >>"$build.log" 2>&1) ||
    { tail -20 "$build.log" >&2; exit 1; }
  emcc -O2 -c "$build/sqlite3.c" -o "$build/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_LOCKING_MODE=1
  emar rcs "$prefix/lib/libsqlite3.a" "$build/sqlite3.o"
  cp "$build/sqlite3.h" "$build/sqlite3ext.h" "$prefix/include/"
  done_with sqlite "$src"
}

# libnettle alone: no assembly, no public-key half (it would need GMP).
build_nettle() {
  local src; src="$(source_tree nettle)"
  fresh nettle "$src" && return
  log "building nettle"
  local build="$root/build/nettle"
  rm -rf "$build" && mkdir -p "$build"
  (cd "$build" && emconfigure "$src/configure" --host=wasm32-unknown-emscripten --prefix="$prefix" \
      --disable-assembler --disable-shared --disable-public-key --disable-documentation \
      --disable-openssl --disable-gcov >"$build.log" 2>&1 &&
    emmake make -j "$jobs" libnettle.a >>"$build.log" 2>&1 &&
    emmake make install-headers >>"$build.log" 2>&1) || { tail -20 "$build.log" >&2; exit 1; }
  cp "$build/libnettle.a" "$prefix/lib/"
  done_with nettle "$src"
}

# A copy of folder $1 at $2, replaced only when it differs: a build using the cache at the same
# time never finds the headers gone.
copy_folder() {
  diff -rq "$1" "$2" >/dev/null 2>&1 && return
  rm -rf "$2" && mkdir -p "$(dirname "$2")" && cp -r "$1" "$2"
}

# Header-only libraries from Debian's own packages, copied so the web build never sees the host's
# system headers.
copy_headers() {
  local h
  for h in nlohmann glm stb; do
    [ -d "/usr/include/$h" ] || { log "missing /usr/include/$h"; exit 1; }
    copy_folder "/usr/include/$h" "$prefix/include/$h"
  done
  [ -d /usr/share/nlohmann_json ] && copy_folder /usr/share/nlohmann_json "$prefix/share/nlohmann_json"
  [ -d /usr/lib/cmake/glm ] && copy_folder /usr/lib/cmake/glm "$prefix/lib/cmake/glm"
  return 0
}

build_sdl2
build_freetype
build_bullet
build_sqlite
build_nettle
copy_headers
echo "$prefix"
