#pragma once
// Counts taken from numbers (a record's petal count, a size-derived number of
// veins): C++ must never convert a NaN or an out-of-range double to an integer.

namespace quillora::flora {

/// x truncated to a whole number in 0..cap; NaN and negatives give 0.
inline int whole_count(double x, int cap = 1000000) {
  if (!(x > 0)) return 0;
  return x >= cap ? cap : static_cast<int>(x);
}

}  // namespace quillora::flora
