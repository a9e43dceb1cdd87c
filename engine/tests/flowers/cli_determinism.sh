#!/usr/bin/env bash
# The command line gives the same bytes on every run, and its Node
# WebAssembly build gives the very bytes of the native one; every SVG is
# well-formed XML and renders.
# Usage: cli_determinism.sh NATIVE_CLI NODE_CLI_CJS
set -uo pipefail
native=$1 wasm=$2
if [ ! -f "$wasm" ]; then
  echo "the WebAssembly command line $wasm is missing: run make wasm"
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
printf '%s' '["", "장미🌹", "\ud83c", "rose/3"]' > "$work/texts.json"

check() {  # name, arguments...
  local name=$1; shift
  "$native" "$@" > "$work/$name.native" 2>&1 || { echo "FAIL $name: native exit $?"; status=1; }
  "$native" "$@" > "$work/$name.again" 2>&1
  node "$wasm" "$@" > "$work/$name.wasm" 2>&1 || { echo "FAIL $name: wasm exit $?"; status=1; }
  local a b c
  a=$(sha256sum < "$work/$name.native") b=$(sha256sum < "$work/$name.again") c=$(sha256sum < "$work/$name.wasm")
  [ "$a" = "$b" ] || { echo "FAIL $name: two native runs differ"; status=1; }
  [ "$a" = "$c" ] || { echo "FAIL $name: native and WebAssembly differ"; diff <(head -c 2000 "$work/$name.native") <(head -c 2000 "$work/$name.wasm") | head -5; status=1; }
  if head -c 4 "$work/$name.native" | grep -q '<svg'; then
    xmllint --noout "$work/$name.native" || { echo "FAIL $name: not well-formed"; status=1; }
    # At a quarter of its size: every element is still drawn, filters over a sixteenth of the pixels.
    rsvg-convert --zoom 0.25 "$work/$name.native" -o "$work/$name.png" || { echo "FAIL $name: does not render"; status=1; }
  fi
  echo "checked $name ${a%% *}"
}

for seed in 1 7 garden; do check "swatches-$seed" swatches --seed "$seed"; done
for seed in 1 7 rose; do
  check "flowers-$seed" flowers --tilts 0,45,80 --seed "$seed"
  check "foliage-$seed" foliage --seed "$seed"
  check "field-$seed" field --composition band --seed "$seed"
done
styles=$(node -e 'console.log(Object.keys(JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"))).join(" "))' \
  "$(dirname "$0")/../../flowers/data/styles.json")
for style in $styles; do check "render-$style" render --style "$style" --seed 11 --width 420 --height 300; done
planted='{"width": 260, "height": 250, "plant": {"stems": [{"line": [[40, 230], [70, 160], [90, 90]], "widths": [3, 1]}], "blooms": [{"at": [90, 80], "radius": 26, "facing": -1.2}]}}'
check render-planted render --json "$planted" --style sampler --seed rose
check materials materials --json "$planted" --seed 4
check frames frames --json "$planted" --style tovrel --t 0,0.3,0.6,1
check material-swatches material-swatches --seed 3
check material-swatches-low material-swatches --detail 0.3 --palette riso --species sunflower --seed 4
for composition in panel margin tile rosette; do
  check "grow-$composition" grow --composition "$composition" --width 520 --height 380 --seed 4 \
    --exclude 120,90,200,60 --exclude 40,250,120,50
done
check grow-band grow --composition band --width 900 --height 300 --seed garden --bloom-size 30 --density 1.2
check rng-number rng --seed 7 --count 40
check rng-text rng --seed-text 7 --skip 3 --fork leaf --fork 2 --count 40
check rng-nan rng --seed NaN --count 8
check hash-args hash "" "장미🌹" peony
check hash-json hash --json "$work/texts.json"
exit $status
