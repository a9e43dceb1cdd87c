#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, skipping what is
# already there. Safe to run again; non-interactive.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libwebkit2gtk-4.1-dev libbrotli-dev libsodium-dev libcurl4-openssl-dev
  nlohmann-json3-dev libpoppler-cpp-dev libgtest-dev libgmock-dev
  emscripten pandoc dpkg-dev libjavascriptcoregtk-4.0-bin
  xvfb xauth xdotool x11-utils dbus dbus-x11 webkit2gtk-driver chromium
  poppler-utils librsvg2-bin libxml2-utils minisign openssl zlib1g-dev
  jq xclip unzip
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SRC_LIST=/etc/apt/sources.list.d/quillora-src.sources
need_src=0
if [ ! -f "$SRC_LIST" ]; then
  need_src=1
  $SUDO tee "$SRC_LIST" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
fi

if [ ${#missing[@]} -gt 0 ] || [ $need_src -eq 1 ]; then
  echo "installing: ${missing[*]:-(source index only)}"
  $SUDO apt-get update -q
  if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
fi
