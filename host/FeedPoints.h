#pragma once
// The goniometer points of the display feed, worked out from the outputs of the samples: for each
// sample the difference of its outputs (side, tag 12) and their sum (mid, tag 13), each limited to
// -2..2 and mapped to 0..1 as a float.
#include <cmath>

#include "host/VstInterface.h"

namespace feed_points {

// (limit(value, -2, 2) + 2) / 4 as a float, computed as float(value + 2) limited to 0..4, times
// 1/4: limiting commutes with the rounding to float, whose order it keeps, and 0, 4 and the quarter
// are exact, so both give the same float. A value that is not a number (from outputs that are not
// finite) puts the point in the middle.
inline float coordinate(double value) {
  float shifted = static_cast<float>(value + 2.0);
  if (4.0f < shifted) shifted = 4.0f;
  if (0.0f > shifted) shifted = 0.0f;
  const float result = shifted * 0.25f;
  return std::isnan(result) ? 0.5f : result;
}

// The side and mid coordinates of `count` samples' outputs.
inline void pointsOfOutputs(const double* left, const double* right, VstInt32 count, float* side,
                            float* mid) {
  for (VstInt32 i = 0; i < count; ++i) {
    side[i] = coordinate(left[i] - right[i]);
    mid[i] = coordinate(left[i] + right[i]);
  }
}

}  // namespace feed_points
