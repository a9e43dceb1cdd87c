#!/usr/bin/env bash
# Fails when flower engine code reaches a transcendental function of <cmath>
# instead of the shared fm:: layer: in the sources (a constant folded by the
# compiler never reaches the linker) and in the library's undefined symbols.
# Usage: check_math_layer.sh ENGINE_SOURCE_DIR LIBRARY
set -euo pipefail
src=$1 lib=$2
names='sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|asinh|acosh|atanh|exp|exp2|expm1|log|log2|log10|log1p|pow|cbrt|hypot|erf|erfc|tgamma|lgamma'
status=0
# A call such as sin(…), std::sin(…) or ::sin(…) outside comments; fm::sin(…),
# members (rng.log) and fm.hpp's own definitions do not count.
for f in "$src"/flowers/*.cpp "$src"/flowers/*.hpp "$src"/tools/flora_*.cpp; do
  [ "$(basename "$f")" = fm.hpp ] && continue
  if sed 's://.*$::' "$f" | grep -nE "(^|[^A-Za-z0-9_:.>])((std)?::)?($names)[fl]?[[:space:]]*\(" | sed "s|^|$f:|"; then
    status=1
  fi
done
[ $status -eq 0 ] || echo "engine code above calls a <cmath> transcendental; use fm:: (flowers/fm.hpp)"
if nm -u --format=posix "$lib" 2>/dev/null | awk '{print $1}' | grep -xE "($names)[fl]?"; then
  echo "the flower library links a C library transcendental (above)"
  status=1
fi
exit $status
