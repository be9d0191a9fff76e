#pragma once
// The lanes of the processing loop and the display feed: SingleSamples holds one sample in a
// double, SampleVectors two consecutive samples in an SSE2 register (WideKernels.cpp adds four in
// an AVX register). All offer the same operations, and every lane of a vector goes through exactly
// the operations that one sample goes through on its own, in the same order: a vector of results
// holds the same bits as the single results. Targets without SSE2 get vectors of one sample.
//
// Everything here is local to each file that includes it (an unnamed namespace), on purpose: the
// AVX file compiles its own copy with AVX instructions, which must never stand in for the copy
// of a file that runs on any SSE2 processor.
#include <cmath>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

struct SingleSamples {
  using Value = double;
  static constexpr int kWidth = 1;

  static Value splat(double value) { return value; }
  template <typename Sample>
  static Value load(const Sample* samples) {
    return static_cast<double>(*samples);
  }
  template <typename Sample>
  static void store(Sample* samples, Value value) {
    *samples = static_cast<Sample>(value);
  }
  // candidate > peak ? candidate : peak, so a NaN candidate never raises the peak.
  static Value raisePeak(Value peak, Value candidate) {
    return candidate > peak ? candidate : peak;
  }
  static double largestLane(Value value) { return value; }
  static double sumOfLanes(Value value) { return value; }
  // One sample at a time leaves the compiler's choice of loads alone (see SampleVectors).
  static Value inRegister(Value value) { return value; }
};

#if defined(__SSE2__)

struct SampleVectors {
  // An SSE2 register of two doubles; unlike __m128d without the may_alias attribute, which a
  // template argument would drop.
  using Value = double __attribute__((vector_size(16)));
  static constexpr int kWidth = 2;

  static Value splat(double value) { return _mm_set1_pd(value); }
  static Value load(const double* samples) { return _mm_loadu_pd(samples); }
  static Value load(const float* samples) {
    // The two floats as one 64-bit load; __m128i may alias any type.
    const __m128i bits = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(samples));
    return _mm_cvtps_pd(_mm_castsi128_ps(bits));
  }
  static void store(double* samples, Value values) { _mm_storeu_pd(samples, values); }
  // Rounds each lane to float as a scalar conversion does.
  static void store(float* samples, Value values) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(samples), _mm_castps_si128(_mm_cvtpd_ps(values)));
  }
  // MAXPD answers its second operand unless the first is greater: a NaN candidate loses.
  static Value raisePeak(Value peak, Value candidate) { return _mm_max_pd(candidate, peak); }
  static double largestLane(Value values) {
    return SingleSamples::raisePeak(_mm_cvtsd_f64(values),
                                    _mm_cvtsd_f64(_mm_unpackhi_pd(values, values)));
  }
  static double sumOfLanes(Value values) {
    return _mm_cvtsd_f64(values) + _mm_cvtsd_f64(_mm_unpackhi_pd(values, values));
  }
  // The value, held in a register from here on. The compiler would otherwise fold the load of a
  // value into each operation that uses it and load it once for each; loads are the processing
  // loop's busiest resource.
  static Value inRegister(Value values) {
    __asm__("" : "+x"(values));
    return values;
  }
};

#else

struct SampleVectors : SingleSamples {};

#endif

}  // namespace
