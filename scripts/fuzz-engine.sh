#!/usr/bin/env bash
# Fuzzes the document engine (libFuzzer, AddressSanitizer, cmark instrumented
# too) for a bounded time, seeded with the CommonMark test suite's examples.
# Usage: fuzz-engine.sh [seconds, default 90]. Fails when a property or the
# sanitizer does.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-90}
BUILD=build/fuzz
FLAGS="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer -g -O1"

CC=clang CXX=clang++ cmake -S engine -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLORA_FUZZ=ON \
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" >"$BUILD.log" 2>&1 || { cat "$BUILD.log"; exit 1; }
cmake --build "$BUILD" --target quillora_document_fuzzer >"$BUILD.log" 2>&1 || { cat "$BUILD.log"; exit 1; }

# Seeds: each CommonMark example, with two leading bytes for the settings.
SEEDS="$BUILD/seeds"
mkdir -p "$SEEDS" "$BUILD/corpus"
node -e '
  const { tests } = require("commonmark-spec");
  const fs = require("fs");
  for (const t of tests) fs.writeFileSync(`${process.argv[1]}/${t.number}.md`, String.fromCharCode(t.number % 8, t.number % 6) + t.markdown);
' "$SEEDS"

cd "$BUILD"
set +e
ASAN_OPTIONS=detect_leaks=0 ./quillora_document_fuzzer -max_total_time="$SECONDS_TO_RUN" -timeout=20 -rss_limit_mb=3072 \
  -print_final_stats=1 corpus seeds >fuzz.log 2>&1
status=$?
set -e
if [ "$status" -ne 0 ]; then tail -n 60 fuzz.log; else grep -E "^(Done|stat::number_of_executed_units)" fuzz.log; fi
exit "$status"
