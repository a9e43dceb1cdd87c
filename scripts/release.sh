#!/usr/bin/env bash
# Signs the bundle (`make bundle`) for the updater and prints its manifest.
#
#   scripts/release.sh <secret key file> <package url> [notes]
#
# The secret key stays with whoever releases; it is never part of the
# repository. The signature's trusted comment names the version and the
# target, so that the updater accepts this package only as this version.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
  echo "usage: $0 <minisign secret key> <https url of the package> [release notes]" >&2
  exit 2
fi
KEY=$1
URL=$2
NOTES=${3:-}
TARGET=linux-x86_64
VERSION=$(node -p "require('./config/app.json').version")
PACKAGE=build/bundle/quillora-$TARGET.gz

case "$URL" in https://*) ;; *) echo "the package url must be https: $URL" >&2; exit 2 ;; esac
[ -f "$PACKAGE" ] || { echo "no $PACKAGE: run make bundle first" >&2; exit 1; }

minisign -S -s "$KEY" -m "$PACKAGE" -x "$PACKAGE.minisig" -t "quillora $VERSION $TARGET" >&2
SIGNATURE=$(base64 -w0 < "$PACKAGE.minisig")

node -e '
const [version, notes, target, url, signature] = process.argv.slice(1);
const manifest = { version, notes, pub_date: new Date().toISOString().replace(/\.\d{3}Z$/, "Z"), platforms: { [target]: { url, signature } } };
console.log(JSON.stringify(manifest, null, 2));
' "$VERSION" "$NOTES" "$TARGET" "$URL" "$SIGNATURE"
