#pragma once
// The correlation of the display feed (tag 9): how alike the left and right outputs of one block
// move about their means, mapped from -1..1 to 0..1. The means are those of the outputs at full
// precision, the deviations those of the outputs as the effect stored them (rounded to float in
// the float variant).
#include <cmath>

#include "host/VstInterface.h"

namespace feed_correlation {

// The tag of a block from its sums of squared deviations (sxx, syy) and of their products (sxy).
// A block with no deviation at all is as correlated as can be, 1. Exactly one constant channel
// leaves r at 0/0: the channels are then as unrelated as they can be, 0.5. So does a block that
// overflowed to infinity or NaN.
inline double tagOfSums(double sxx, double syy, double sxy) {
  if (sxx == 0.0 && syy == 0.0) return 1.0;
  if (sxx == 0.0 || syy == 0.0) return 0.5;
  const double r = sxy / (std::sqrt(sxx) * std::sqrt(syy));
  const double value = (r + 1.0) * 0.5;
  if (value != value || std::isinf(r)) return 0.5;
  if (value > 1.0) return 1.0;
  if (value < 0.0) return 0.0;
  return value;
}

// The tag of a block of `count` samples from its outputs at full precision, which the effect
// stored as StoredSample (float or double), sample by sample. A block without samples gives 1.
template <typename StoredSample>
double tagOfOutputs(const double* left, const double* right, VstInt32 count) {
  if (count <= 0) return 1.0;
  double sumLeft = 0.0, sumRight = 0.0;
  for (VstInt32 i = 0; i < count; ++i) {
    sumLeft += left[i];
    sumRight += right[i];
  }
  const double meanLeft = sumLeft / count, meanRight = sumRight / count;
  double sxx = 0.0, syy = 0.0, sxy = 0.0;
  for (VstInt32 i = 0; i < count; ++i) {
    const double deviationLeft = static_cast<StoredSample>(left[i]) - meanLeft;
    const double deviationRight = static_cast<StoredSample>(right[i]) - meanRight;
    sxx += deviationLeft * deviationLeft;
    syy += deviationRight * deviationRight;
    sxy += deviationLeft * deviationRight;
  }
  return tagOfSums(sxx, syy, sxy);
}

}  // namespace feed_correlation
