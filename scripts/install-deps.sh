#!/usr/bin/env bash
# Installs the Debian 12 packages Quillora needs, skipping those already
# there, after saying which ones and with which command. Safe to run again;
# non-interactive apart from sudo's password.
#
#   install-deps.sh run    what building and running the program need (make run)
#   install-deps.sh test   that, and the tools the test suites and benchmarks
#                          drive the program with (make test; the default)
set -euo pipefail

# Compilers, the libraries the host links, the WebAssembly toolchain, the
# GoogleTest headers the build compiles its suites with, Pandoc for import and
# export, and fonts with the emoji and Korean, Japanese and Chinese glyphs the
# interface shows.
RUN_PACKAGES=(
  build-essential cmake ninja-build pkg-config dpkg-dev
  libwebkit2gtk-4.1-dev libbrotli-dev libsodium-dev libcurl4-openssl-dev
  nlohmann-json3-dev libpoppler-cpp-dev zlib1g-dev libgtest-dev libgmock-dev
  emscripten pandoc fonts-noto-color-emoji fonts-noto-cjk
)

# A virtual display and session bus, the WebDriver, Chromium, the sanitizers
# and fuzzer, and the command-line tools the tests check results with.
TEST_PACKAGES=(
  xvfb xauth xdotool x11-utils dbus dbus-x11 webkit2gtk-driver chromium
  clang libclang-rt-14-dev libjavascriptcoregtk-4.0-bin
  poppler-utils librsvg2-bin libxml2-utils minisign openssl jq xclip unzip
)

case "${1:-test}" in
  run) PACKAGES=("${RUN_PACKAGES[@]}"); PURPOSE="build and run Quillora" ;;
  test) PACKAGES=("${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"); PURPOSE="build, run and test Quillora" ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
AS="${SUDO:+sudo }"

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# The engine builds Debian's own cmark-gfm source package, fetched with
# `apt-get source`, which needs the source index.
SRC_LIST=/etc/apt/sources.list.d/quillora-src.sources
need_src=0
if [ ! -f "$SRC_LIST" ]; then need_src=1; fi

if [ ${#missing[@]} -eq 0 ] && [ $need_src -eq 0 ]; then exit 0; fi

echo "To $PURPOSE, this installs:"
if [ ${#missing[@]} -gt 0 ]; then
  echo "  Debian packages: ${missing[*]}"
fi
if [ $need_src -eq 1 ]; then
  echo "  the Debian 12 source index (deb-src), as $SRC_LIST"
fi
echo "with:"
if [ $need_src -eq 1 ]; then echo "  ${AS}tee $SRC_LIST"; fi
echo "  ${AS}apt-get update"
if [ ${#missing[@]} -gt 0 ]; then
  echo "  ${AS}apt-get install --no-install-recommends ${missing[*]}"
fi

if [ $need_src -eq 1 ]; then
  $SUDO tee "$SRC_LIST" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
fi
$SUDO apt-get update -q
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
