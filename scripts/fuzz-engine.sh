#!/usr/bin/env bash
# Fuzzes the document engine (libFuzzer, AddressSanitizer, cmark instrumented
# too), seeded with the CommonMark test suite's examples and the committed
# regression inputs (engine/fuzz/regressions/: two bytes of settings, then
# the body; see engine/fuzz/document_fuzzer.cpp).
#
#   fuzz-engine.sh                        for `make test`: replays the regression
#       inputs, the seeds and the local corpus, then runs a fixed number of
#       inputs from a fixed seed, starting from the committed inputs only, so
#       a run gives the same result every time for a given build.
#   fuzz-engine.sh --explore SECONDS [JOBS]   engine work: fuzzes for that long
#       in JOBS processes (default 2), keeping new inputs in build/fuzz/corpus
#       and failing ones in build/fuzz/artifacts; commit each failing input,
#       with its fix, to engine/fuzz/regressions/.
#
# Fails when a property or the sanitizer does.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=build/fuzz
# The deterministic run: inputs and the random seed. About half a minute on
# one idle core.
RUNS=100000
SEED=1
FLAGS="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer -g -O1"

MODE=replay
if [ "${1:-}" = "--explore" ]; then
  MODE=explore
  SECONDS_TO_RUN=${2:?usage: fuzz-engine.sh --explore SECONDS [JOBS]}
  FUZZ_JOBS=${3:-2}
elif [ $# -gt 0 ]; then
  echo "usage: fuzz-engine.sh [--explore SECONDS [JOBS]]" >&2
  exit 2
fi

mkdir -p "$BUILD"
CC=clang CXX=clang++ cmake -S engine -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLORA_FUZZ=ON \
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" >"$BUILD.log" 2>&1 || { cat "$BUILD.log"; exit 1; }
cmake --build "$BUILD" ${JOBS:+-j "$JOBS"} --target quillora_document_fuzzer >"$BUILD.log" 2>&1 || { cat "$BUILD.log"; exit 1; }

# Seeds: each CommonMark example, with two leading bytes for the settings.
SEEDS="$BUILD/seeds"
REGRESSIONS="$ROOT/engine/fuzz/regressions"
mkdir -p "$SEEDS" "$BUILD/corpus" "$BUILD/artifacts"
node -e '
  const { tests } = require("commonmark-spec");
  const fs = require("fs");
  for (const t of tests) fs.writeFileSync(`${process.argv[1]}/${t.number}.md`, String.fromCharCode(t.number % 8, t.number % 6) + t.markdown);
' "$SEEDS"

cd "$BUILD"
export ASAN_OPTIONS=detect_leaks=0
FUZZER=(./quillora_document_fuzzer -timeout=30 -rss_limit_mb=3072 -artifact_prefix=artifacts/)

report() {  # status, log
  if [ "$1" -ne 0 ]; then tail -n 60 "$2"; else grep -E "^(Done|stat::number_of_executed_units)" "$2" || true; fi
}

set +e
if [ "$MODE" = explore ]; then
  # Fork mode goes on after a failure, so that one run finds several.
  "${FUZZER[@]}" -fork="$FUZZ_JOBS" -ignore_crashes=1 -max_total_time="$SECONDS_TO_RUN" -print_final_stats=1 \
    corpus seeds "$REGRESSIONS" >fuzz.log 2>&1
  status=$?
  found=$(find artifacts -type f | wc -l)
  report "$status" fuzz.log
  echo "failing inputs in $BUILD/artifacts: $found"
  [ "$found" -eq 0 ] && exit "$status"
  exit 1
fi

# Every input once: the committed regressions, the seeds, and what earlier
# explorations left in the local corpus.
"${FUZZER[@]}" -runs=0 "$REGRESSIONS" seeds corpus >replay.log 2>&1
status=$?
report "$status" replay.log
[ "$status" -eq 0 ] || exit "$status"

# Then a fixed number of new inputs. The starting inputs are named in a fixed
# order (a folder's listing order is the file system's), and no corpus folder
# is given, so nothing from earlier runs changes what this one does. Values
# of traced comparisons do not feed mutations here (-use_cmp=0): some of them
# are addresses, which differ from run to run.
{ find "$REGRESSIONS" -type f | LC_ALL=C sort; find seeds -type f | LC_ALL=C sort -V; } | paste -sd, >seed-inputs
"${FUZZER[@]}" -runs="$RUNS" -seed="$SEED" -use_cmp=0 -seed_inputs=@seed-inputs -print_final_stats=1 >fuzz.log 2>&1
status=$?
report "$status" fuzz.log
exit "$status"
