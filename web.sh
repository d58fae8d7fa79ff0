#!/usr/bin/env bash
# The game in a web browser (WebAssembly), see docs/web.md.
#
#   ./web.sh          # installs what is missing, builds the third-party libraries once, builds build-web/
#   ./web.sh serve    # ... then serves build-web/ on http://127.0.0.1:${PORT:-8080}/
#   ./web.sh test [LANG...]  # ... then plays the demo in headless chromium (all four languages unless
#                            # named) and compares it with the desktop replay
#   ./web.sh measure  # ... then measures it in headless chromium (docs/performance.md)
#
# The third-party sources (Debian's own source packages) are fetched and built
# once into YORIE_WEB_CACHE (default /var/cache/yorie-web), outside the clone,
# keyed by their versions; later runs only build the game.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache="${YORIE_WEB_CACHE:-/var/cache/yorie-web}"
jobs="${JOBS:-2}"

# Source package, Debian version. A new version is a new folder and a new build.
packages=(
  "libsdl2 2.26.5+dfsg-1"
  "libsdl2-image 2.6.3+dfsg-1"
  "freetype 2.12.1+dfsg-5+deb12u4"
  "zlib 1:1.2.13.dfsg-1"
  "mpg123 1.31.2-1+deb12u1"
  "libogg 1.3.5-3"
  "libvorbis 1.3.7-1"
  "utf8proc 2.8.0-1"
)
# Bumped when the way the libraries are built changes.
recipe=1

say() { echo "web.sh: $*" >&2; }

install_tools() {
  local missing=()
  command -v emcc > /dev/null || missing+=(emscripten)
  command -v chromium > /dev/null || missing+=(chromium)
  command -v dpkg-source > /dev/null || missing+=(dpkg-dev)
  command -v node > /dev/null || missing+=(nodejs)
  command -v npm > /dev/null || missing+=(npm)
  # The browser test compares screenshots with Pillow and numpy.
  /usr/bin/python3 -c 'import PIL, numpy' 2> /dev/null || missing+=(python3-pil python3-numpy)
  [ -e /usr/include/fmt/format.h ] || missing+=(libfmt-dev)
  [ -e /usr/include/nlohmann/json.hpp ] || missing+=(nlohmann-json3-dev)
  if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" != 0 ]; then
      say "missing: ${missing[*]}; run as root: apt-get install -y ${missing[*]}"
      exit 1
    fi
    say "installing ${missing[*]}"
    apt-get install -y "${missing[@]}" > /dev/null || { apt-get update > /dev/null && apt-get install -y "${missing[@]}" > /dev/null; }
  fi
  # Emscripten's JavaScript optimiser finds its modules through Node's own path.
  export NODE_PATH=/usr/share/nodejs
  export EM_CACHE="$cache/emcache"
  # The compiler checks itself on every run (a second each); once is enough.
  export EMCC_SKIP_SANITY_CHECK=1
  if [ ! -d "$EM_CACHE" ]; then
    # The packaged system libraries are prebuilt; a private copy keeps the
    # system's cache as it was and lets the compiler write its lock files.
    mkdir -p "$cache"
    cp -r /usr/share/emscripten/cache "$EM_CACHE"
  fi
}

apt_src() { # package version into folder $3
  local apt="$cache/apt"
  local opts=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts=- -o Dir::State::Lists="$apt/lists"
    -o Dir::Cache="$apt/cache" -o APT::Sandbox::User=root)
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
  if [ ! -e "$apt/sources.list" ]; then
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
      > "$apt/sources.list"
  fi
  [ -n "$(ls "$apt/lists" | grep Sources || true)" ] || apt-get "${opts[@]}" update > /dev/null
  local tmp="$3.tmp"
  rm -rf "$tmp" && mkdir -p "$tmp"
  # Only the download is asked of apt: a missing detached signature of an
  # upstream tarball (the archive lacks a few) fails it after the files that
  # matter came down, and dpkg-source checks their sums from the .dsc.
  (cd "$tmp" && apt-get "${opts[@]}" source --download-only "$1=$2" > "$3.log" 2>&1) || true
  (cd "$tmp" && dpkg-source --no-check -x ./*.dsc src >> "$3.log" 2>&1) || {
    say "could not fetch $1 $2 (see $3.log)"
    exit 1
  }
  mv "$tmp/src" "$3"
  rm -rf "$tmp"
}

# Compiles sources ($4...) with flags $3 into build folder $1's archive $2,
# copied into the prefix.
archive() {
  local b="$1" lib="$2" flags="$3"
  shift 3
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c 'emcc -O2 '"$flags"' -c "{}" -o "'"$b"'/$(basename "{}").o"' \
    >> "$b/log" 2>&1 || return 1
  emar rcs "$b/$lib" $(for f in "$@"; do echo "$b/$(basename "$f").o"; done) >> "$b/log" 2>&1 || return 1
  mkdir -p "$prefix/lib" && cp "$b/$lib" "$prefix/lib/"
}

# Builds one library into the prefix; each step is skipped once its stamp exists.
build_lib() { # name version
  local name="$1" version="$2" src="$cache/src/$1-${2//:/_}"
  local stamp="$prefix/.built-$name"
  [ -e "$stamp" ] && return 0
  [ -d "$src" ] || { say "fetching $name $version"; mkdir -p "$cache/src"; apt_src "$name" "$version" "$src"; }
  say "building $name"
  local t0=$SECONDS
  local b="$prefix/.build/$name"
  rm -rf "$b" && mkdir -p "$b"
  # No configure step: each would run the compiler hundreds of times (its
  # checks), and this compiler's answers are known. Every library is its
  # sources compiled as they are, with the few settings written here.
  case "$name" in
    libsdl2)
      # SDL ships its configuration for this compiler (SDL_config_emscripten.h):
      # the sources of the drivers it names are compiled as they are, without
      # the hundreds of configure checks (each one a compiler run).
      local dirs=(. atomic audio audio/dummy audio/disk audio/emscripten cpuinfo dynapi events file
        filesystem/emscripten haptic haptic/dummy joystick joystick/emscripten joystick/virtual loadso/dlopen locale
        locale/emscripten misc misc/emscripten power power/emscripten render render/opengles2 render/software sensor
        sensor/dummy stdlib thread thread/generic timer timer/unix video video/emscripten video/yuv2rgb)
      (cd "$src/src" && for d in "${dirs[@]}"; do ls "$d"/*.c; done) > "$b/sources"
      (cd "$b" && xargs -P "$jobs" -I{} sh -c 'o=$(echo "{}" | sed "s|^\./||" | tr / _); emcc -O2 -I"'"$src"'/include" -c "'"$src"'/src/{}" -o "${o%.c}.o"' < sources && emar rcs libSDL2.a ./*.o) \
        > "$b/log" 2>&1
      mkdir -p "$prefix/lib" "$prefix/include/SDL2"
      cp "$b/libSDL2.a" "$prefix/lib/" && cp "$src"/include/*.h "$prefix/include/SDL2/"
      ;;
    zlib)
      local z=(adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil)
      archive "$b" libz.a "-DHAVE_UNISTD_H" $(printf "$src/%s.c " "${z[@]}") && cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
      ;;
    utf8proc)
      archive "$b" libutf8proc.a "-DUTF8PROC_STATIC" "$src/utf8proc.c" && cp "$src/utf8proc.h" "$prefix/include/"
      ;;
    libsdl2-image)
      # Only PNG: decoded by the bundled stb_image, saved by the bundled miniz.
      archive "$b" libSDL2_image.a "-I$prefix/include/SDL2 -DLOAD_PNG -DUSE_STBIMAGE -DSDL_IMAGE_SAVE_PNG=1" \
        "$src"/IMG.c "$src"/IMG_png.c "$src"/IMG_stb.c && cp "$src/SDL_image.h" "$prefix/include/SDL2/"
      ;;
    libogg)
      mkdir -p "$b/include/ogg"
      printf '%s\n' '#ifndef __CONFIG_TYPES_H__' '#define __CONFIG_TYPES_H__' '#include <stdint.h>' \
        'typedef int16_t ogg_int16_t;' 'typedef uint16_t ogg_uint16_t;' 'typedef int32_t ogg_int32_t;' \
        'typedef uint32_t ogg_uint32_t;' 'typedef int64_t ogg_int64_t;' 'typedef uint64_t ogg_uint64_t;' '#endif' \
        > "$b/include/ogg/config_types.h"
      archive "$b" libogg.a "-I$src/include -I$b/include" "$src"/src/bitwise.c "$src"/src/framing.c
      mkdir -p "$prefix/include/ogg" && cp "$src"/include/ogg/ogg.h "$src"/include/ogg/os_types.h "$b/include/ogg/config_types.h" "$prefix/include/ogg/"
      ;;
    libvorbis)
      local v=(mdct smallft block envelope window lsp lpc analysis synthesis psy info floor1 floor0 res0 mapping0
        registry codebook sharedbook lookup bitrate)
      archive "$b" libvorbis.a "-I$src/include -I$src/lib -I$prefix/include" $(printf "$src/lib/%s.c " "${v[@]}")
      archive "$b" libvorbisfile.a "-I$src/include -I$src/lib -I$prefix/include" "$src/lib/vorbisfile.c"
      mkdir -p "$prefix/include/vorbis" && cp "$src"/include/vorbis/codec.h "$src"/include/vorbis/vorbisfile.h "$prefix/include/vorbis/"
      ;;
    mpg123)
      local m="$src/src/libmpg123"
      mkdir -p "$b/include"
      # The portable decoder in floating point: no assembly for this processor.
      printf '%s\n' '#define OPT_GENERIC 1' '#define REAL_IS_FLOAT 1' '#define GAPLESS 1' '#define HAVE_STDLIB_H 1' \
        '#define HAVE_STRING_H 1' '#define HAVE_STRINGS_H 1' '#define HAVE_STDINT_H 1' '#define HAVE_INTTYPES_H 1' \
        '#define HAVE_LIMITS_H 1' '#define HAVE_UNISTD_H 1' '#define HAVE_SYS_TYPES_H 1' '#define HAVE_SYS_STAT_H 1' \
        '#define HAVE_STRERROR 1' '#define HAVE_LOCALE_H 1' '#define HAVE_ATOLL 1' '#define HAVE_FCNTL_H 1' '#define HAVE_DIRENT_H 1' \
        '#define SIZEOF_OFF_T 8' '#define SIZEOF_LONG 4' '#define SIZEOF_SIZE_T 4' '#define SIZEOF_SSIZE_T 4' \
        '#define NO_ICY 1' '#define NO_LFS_ALIAS 1' '#define PACKAGE_NAME "mpg123"' '#define PACKAGE_VERSION "1.31.2"' \
        '#define PACKAGE_STRING "mpg123 1.31.2"' '#define PACKAGE_BUGREPORT ""' '#define VERSION "1.31.2"' \
        '#define DEFAULT_OUTPUT_MODULE "dummy"' '#define MODULE_FILE_SUFFIX ""' '#define ASMALIGN_BYTE 1' \
        '#define FRAME_INDEX 1' '#define INDEX_SIZE 1000' '#define IEEE_FLOAT 1' > "$b/include/config.h"
      sed -e 's/@INCLUDE_STDLIB_H@/#include <stdlib.h>/' -e 's/@INCLUDE_SYS_TYPE_H@/#include <sys\/types.h>/' \
        -e 's/@API_VERSION@/48/' -e 's/@BUILD_NO_LARGENAME@/0/' -e 's/@[A-Z_]*@//g' "$m/mpg123.h.in" > "$b/include/mpg123.h"
      local ms=(parse frame format dct64 equalizer id3 optimize readers tabinit libmpg123 index layer1 layer2 layer3
        ntom synth_8bit synth synth_s32 synth_real stringbuf feature)
      archive "$b" libmpg123.a "-I$b/include -I$m -I$src/src -I$src/src/compat" $(printf "$m/%s.c " "${ms[@]}") \
        "$src/src/compat/compat.c" "$src/src/compat/compat_str.c" &&
        cp "$b/include/mpg123.h" "$m/fmt123.h" "$prefix/include/"
      ;;
    freetype)
      # Only what a bitmap face (PCF) needs.
      mkdir -p "$b/include/freetype/config"
      printf '%s\n' 'FT_USE_MODULE( FT_Driver_ClassRec, pcf_driver_class )' > "$b/include/freetype/config/ftmodule.h"
      archive "$b" libfreetype.a "-I$b/include -I$src/include -I$prefix/include -DFT2_BUILD_LIBRARY -DFT_CONFIG_OPTION_USE_ZLIB -DFT_CONFIG_OPTION_SYSTEM_ZLIB" \
        "$src"/src/base/{ftsystem,ftinit,ftdebug,ftbase,ftbitmap,ftglyph,ftbdf}.c "$src"/src/pcf/pcf.c \
        "$src"/src/gzip/ftgzip.c "$src"/src/lzw/ftlzw.c
      mkdir -p "$prefix/include/freetype2" && cp -r "$src"/include/* "$prefix/include/freetype2/"
      cp "$b/include/freetype/config/ftmodule.h" "$prefix/include/freetype2/freetype/config/"
      ;;
  esac || { say "building $name failed, see $b/log"; tail -20 "$b/log" >&2; exit 1; }
  local made="${name#lib}"
  case "$name" in zlib) made=z ;; libsdl2) made=SDL2 ;; libsdl2-image) made=SDL2_image ;; esac
  [ -e "$prefix/lib/lib$made.a" ] || { say "building $name made no lib$made.a, see $b/log"; tail -20 "$b/log" >&2; exit 1; }
  echo "$((SECONDS - t0))" > "$stamp"
  say "built $name in $((SECONDS - t0)) s"
}

third_party() {
  local key
  key="$( (echo "recipe $recipe"; emcc --version | sed -n 1p; printf '%s\n' "${packages[@]}") | sha256sum | cut -c1-12)"
  prefix="$cache/prefix-$key"
  mkdir -p "$prefix/include"
  # Order matters: FreeType needs zlib, vorbis needs ogg, SDL_image needs SDL.
  for p in zlib libogg libvorbis mpg123 utf8proc freetype libsdl2 libsdl2-image; do
    for entry in "${packages[@]}"; do
      set -- $entry
      [ "$1" = "$p" ] && build_lib "$1" "$2"
    done
  done
  # Header-only libraries, the same versions the desktop build uses.
  [ -d "$prefix/include/fmt" ] || cp -r /usr/include/fmt "$prefix/include/"
  [ -d "$prefix/include/nlohmann" ] || cp -r /usr/include/nlohmann "$prefix/include/"
  rm -rf "$prefix/.build"
}

# The asset blob is made by the desktop tools (the packer and the font
# variants), and the test compares with the desktop runner: the desktop build
# in build/ when there is one (test.sh made it), else one of its own.
host_tools() {
  local host="$here/build-web/host"
  [ -e "$here/build/CMakeCache.txt" ] && host="$here/build"
  if [ ! -e "$host/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$host" -DYORIE_TESTS=OFF -DYORIE_BENCH=OFF > /dev/null
  fi
  cmake --build "$host" -j"$jobs" --target yorie_blob yorie-replay > /dev/null
  blob="$host/assets.blob"
  runner="$host/yorie-replay"
}

build_game() {
  local t0=$SECONDS
  host_tools
  emcmake cmake -S "$here" -B "$here/build-web/game" -G Ninja -DCMAKE_BUILD_TYPE=Release -DYORIE_TESTS=OFF \
    -DYORIE_BENCH=OFF -DYORIE_WEB_PREFIX="$prefix" -DYORIE_WEB_BLOB="$blob" > /dev/null
  cmake --build "$here/build-web/game" -j"$jobs" --target yorie-web
  local out="$here/build-web"
  cp "$here/build-web/game/yorie.js" "$here/build-web/game/yorie.wasm" "$here"/web/index.html "$out/"
  # Sent as they are by the local server when the browser takes gzip.
  for f in yorie.wasm yorie.js index.html; do gzip -9 -k -f -n "$out/$f"; done
  say "built build-web/ in $((SECONDS - t0)) s: yorie.wasm $(du -h "$out/yorie.wasm" | cut -f1) ($(du -h "$out/yorie.wasm.gz" | cut -f1) gzipped), yorie.js $(du -h "$out/yorie.js" | cut -f1)"
}

serve() {
  exec node "$here/web/serve.mjs" "$here/build-web" "${PORT:-8080}"
}

npm_tools() {
  local dir="$cache/npm"
  if [ ! -d "$dir/node_modules/puppeteer-core" ]; then
    mkdir -p "$dir"
    (cd "$dir" && [ -e package.json ] || echo '{"private":true}' > package.json)
    (cd "$dir" && npm install --no-audit --no-fund puppeteer-core@24 > npm.log 2>&1) || { say "npm install failed, see $dir/npm.log"; exit 1; }
  fi
  export NODE_PATH="$dir/node_modules:/usr/share/nodejs"
}

main() {
  install_tools
  local t0=$SECONDS
  third_party
  build_game
  say "done in $((SECONDS - t0)) s"
  case "${1:-}" in
    "") ;;
    serve) serve ;;
    test)
      npm_tools
      shift
      YORIE_REPLAY="$runner" node "$here/web/test/play.mjs" "$here" "$@"
      ;;
    measure)
      npm_tools
      node "$here/web/test/measure.mjs" "$here"
      ;;
    *) sed -n '2,12p' "$0"; exit 2 ;;
  esac
}

main "$@"
