# Sourced by run.sh and test.sh: installs the Debian packages the build and
# the tests need when any is missing.
YORIE_PACKAGES="build-essential cmake pkg-config libsdl2-dev libx11-dev libsdl2-image-dev libfreetype-dev libmpg123-dev
libvorbis-dev libutf8proc-dev zlib1g-dev nlohmann-json3-dev libfmt-dev xfonts-efont-unicode libgtest-dev libgmock-dev
libbenchmark-dev"
YORIE_TEST_PACKAGES="xvfb xdotool x11-utils python3-numpy python3-pil mpg123"
# Only for the optional fuzz build (scripts/fuzz.sh installs them).
YORIE_FUZZ_PACKAGES="clang-19 libclang-rt-19-dev"

yorie_install() {
  local missing=""
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" != 0 ]; then
    echo "Missing packages. Install them with:"
    echo "  sudo apt-get update && sudo apt-get install -y$missing"
    exit 1
  fi
  echo "Installing:$missing"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
}

yorie_build() {
  local dir="$1"; shift
  cmake -S "$YORIE_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}
