#!/usr/bin/env bash
# The flower engine's tests under clang's AddressSanitizer and
# UndefinedBehaviorSanitizer (float-cast-overflow included, which catches a
# non-finite or out-of-range double made into an integer). Any report fails.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=build/flora-sanitize
FLAGS="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S engine -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DQUILLORA_FLORA_ONLY=ON -DQUILLORA_BUILD_TESTS=ON \
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined,float-cast-overflow" >/dev/null
cmake --build "$BUILD" -j "${JOBS:-3}" --target quillora_flora_tests quillora_flora_cli
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The unit tests and the JavaScript reference (the WebAssembly comparison
# belongs to the plain build). A hung test fails after its time limit.
ctest --test-dir "$BUILD" --output-on-failure --timeout 900 -j "${JOBS:-3}" -E "wasm|math_layer"
