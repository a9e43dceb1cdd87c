#!/usr/bin/env bash
# Runs every suite and ends with one line "N passed, N failed" over all of
# them. A suite that cannot run at all counts as one failure.
set -uo pipefail
cd "$(dirname "$0")/.."

RESULTS=build/test-results
rm -rf "$RESULTS" && mkdir -p "$RESULTS"
export NODE_PATH=/usr/share/nodejs
export NO_AT_BRIDGE=1

suite() {  # name, command...
  local name=$1; shift
  echo "=== $name"
  if "$@"; then echo "ok" > "$RESULTS/$name.status"; else echo "failed" > "$RESULTS/$name.status"; fi
}

suite ctest ctest --test-dir build/native --output-on-failure -j "$(nproc)" --output-junit "$PWD/$RESULTS/ctest.xml"
suite typecheck npm run --silent typecheck
suite vitest-unit npx vitest run --config vitest.config.ts
suite fuzz-engine bash scripts/fuzz-engine.sh
suite flora-sanitize bash scripts/flora-sanitize.sh
suite vitest-chromium npx vitest run --config vitest.chromium.config.ts
# The real program, under a virtual display and a private session bus.
suite vitest-app xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- \
  npx vitest run --config vitest.app.config.ts

node scripts/summarize-tests.mjs "$RESULTS"
