#!/usr/bin/env bash
# Fetches Debian 12's cmark-gfm source package into build/third_party, checks
# the upstream tarball against its pinned hash and applies Debian's patches.
# Nothing of it is committed. Usage: fetch-cmark.sh <destination folder>
set -euo pipefail

VERSION=0.29.0.gfm.6
DEBIAN_REVISION=6
ORIG_SHA256=b17d86164c0822b5db3818780b44cb130ff30e9c6ec6a64f199b6d142684dba0
DEST=${1:?destination folder}
SRC="$DEST/cmark-gfm-$VERSION"
STAMP="$SRC/.quillora-ready"

if [ -f "$STAMP" ]; then exit 0; fi

mkdir -p "$DEST/download"
cd "$DEST/download"
if [ ! -f "cmark-gfm_$VERSION.orig.tar.gz" ] || [ ! -f "cmark-gfm_$VERSION-$DEBIAN_REVISION.debian.tar.xz" ]; then
  apt-get source --download-only "cmark-gfm=$VERSION-$DEBIAN_REVISION" >/dev/null 2>&1 || {
    echo "fetch-cmark: could not download the cmark-gfm source package (is the bookworm deb-src entry present? run scripts/install-deps.sh)" >&2
    exit 1
  }
fi
echo "$ORIG_SHA256  cmark-gfm_$VERSION.orig.tar.gz" | sha256sum --check --quiet

cd "$DEST"
rm -rf "$SRC" debian
tar xzf "download/cmark-gfm_$VERSION.orig.tar.gz"
tar xJf "download/cmark-gfm_$VERSION-$DEBIAN_REVISION.debian.tar.xz" -C "$SRC"
while read -r patch; do
  case "$patch" in ''|'#'*) continue ;; esac
  patch -d "$SRC" -p1 --quiet < "$SRC/debian/patches/$patch"
done < "$SRC/debian/patches/series"
touch "$STAMP"
