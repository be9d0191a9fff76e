#pragma once
// The sample loop of Lumivane's processing and the sums of its display feed, written once for lanes
// of one sample (SingleSamples) and of vectors of samples (SampleVectors here, WideSampleVectors in
// WideKernels.cpp). A lane always does the operations that the effect's law gives one sample, in
// the same order, so the outputs do not depend on which lanes computed them.
//
// Like the lanes, everything here is local to each file that includes it (an unnamed namespace):
// the AVX file compiles its own copy with AVX instructions.
#include <cstdint>

#include "effect/KernelData.h"
#include "effect/SampleVectors.h"
#include "host/VstInterface.h"

namespace {

template <typename Value>
struct StereoOutput {
  Value left, right;
};

// The cross-fed law: left from the input and both taps, right from the input, the expression tap
// and the finished left, both times mix.
template <typename Value>
inline StereoOutput<Value> mixSample(const MixCoefficients<Value>& c, Value x, Value preDelayed,
                                     Value expressed) {
  const Value l = c.dry * x + c.wet * (preDelayed + c.crossFeed * expressed);
  const Value r = c.dry * x + c.wet * (expressed + c.crossFeed * l);
  return {c.mix * l, c.mix * r};
}

// When a step writes its input into the history (see RunOrder).
enum class HistoryWrite {
  atStep,  // the step's own input, after the taps are read
  ahead,   // the input kHistoryLead samples ahead; the step's own lies there already
  done,    // nothing: the input of the rest of the run lies there already
};

// One sample, or one vector of samples, at offset i of the run: both taps are read before the
// step's input is written (so a tap that lies a whole line behind reads the oldest sample), then
// the outputs are stored and gathered for the feed. Input that lies in the history already is
// read back from there, in double precision: the same value the input converts to.
template <typename Lanes, typename Sample, LoopFeed loopFeed, bool readsPreDelayLine,
          bool readsExpressionLine, HistoryWrite write>
inline void processStep(const RunBuffers<Sample>& b, VstInt32 i,
                        const MixCoefficients<typename Lanes::Value>& c,
                        ChannelPair<typename Lanes::Value>& peaks,
                        ChannelPair<typename Lanes::Value>& sums) {
  using Value = typename Lanes::Value;
  const Value x = Lanes::inRegister(
      write == HistoryWrite::atStep ? Lanes::load(b.input + i) : Lanes::load(b.historyStore + i));
  Value preDelayed = x;
  Value expressed = x;
  if constexpr (readsPreDelayLine) preDelayed = Lanes::load(b.preDelayRead + i);
  if constexpr (readsExpressionLine)
    expressed = Lanes::inRegister(Lanes::load(b.expressionRead + i));
  const StereoOutput<Value> out = mixSample(c, x, preDelayed, expressed);

  if constexpr (write == HistoryWrite::atStep) Lanes::store(b.historyStore + i, x);
  if constexpr (write == HistoryWrite::ahead) {
    Lanes::store(b.historyStore + i + kHistoryLead, Lanes::load(b.input + i + kHistoryLead));
  }
  Lanes::store(b.left + i, out.left);
  Lanes::store(b.right + i, out.right);

  const Value weight = Lanes::inRegister(Lanes::load(b.decayWeights + i));
  peaks.left = Lanes::raisePeak(peaks.left, out.left * weight);
  peaks.right = Lanes::raisePeak(peaks.right, out.right * weight);
  if constexpr (addsUpOutputs(loopFeed)) {
    sums.left = sums.left + out.left;
    sums.right = sums.right + out.right;
  }
  if constexpr (storesOutputs(loopFeed)) {
    Lanes::store(b.feedLeft + i, out.left);
    Lanes::store(b.feedRight + i, out.right);
  }
}

// Whether a parameter changed since the settings were read.
inline bool parametersChanged(const RunSettings& settings) {
  return settings.generation->load(std::memory_order_acquire) != settings.readAt;
}

// Steps of Lanes from offset i while a whole step fits before `end`, then folds the lanes into
// the gathered values: peaks by their largest, sums by adding. Stops early, after at least one
// step of the run, when a parameter changes. Answers where it stopped. Buffers and settings come
// by value and the lanes are locals, all of which stay in registers; behind a reference the
// compiler would load and store them around every store to a sample buffer, which might alias
// them.
template <typename Lanes, typename Sample, LoopFeed loopFeed, bool readsPreDelayLine,
          bool readsExpressionLine, HistoryWrite write>
inline VstInt32 stepRun(const RunBuffers<Sample> b, VstInt32 i, VstInt32 end,
                        const RunSettings settings, ChunkGather& gather) {
  using Value = typename Lanes::Value;
  const MixCoefficients<Value> c = {
      Lanes::splat(settings.coefficients.dry), Lanes::splat(settings.coefficients.wet),
      Lanes::splat(settings.coefficients.crossFeed), Lanes::splat(settings.coefficients.mix)};
  const Value zero = Lanes::splat(0.0);
  ChannelPair<Value> peaks{zero, zero};
  ChannelPair<Value> sums{zero, zero};
  for (; i + Lanes::kWidth <= end; i += Lanes::kWidth) {
    if (i > 0 && parametersChanged(settings)) break;
    processStep<Lanes, Sample, loopFeed, readsPreDelayLine, readsExpressionLine, write>(
        b, i, c, peaks, sums);
  }
  gather.peaks.left = SingleSamples::raisePeak(gather.peaks.left, Lanes::largestLane(peaks.left));
  gather.peaks.right =
      SingleSamples::raisePeak(gather.peaks.right, Lanes::largestLane(peaks.right));
  if constexpr (addsUpOutputs(loopFeed)) {
    gather.sums.left += Lanes::sumOfLanes(sums.left);
    gather.sums.right += Lanes::sumOfLanes(sums.right);
  }
  return i;
}

// Steps from offset i up to `end`, writing the history as `write` says: vectors of Vectors while
// a whole one fits, the rest one by one. Answers where it stopped.
template <typename Vectors, typename Sample, LoopFeed loopFeed, bool readsPreDelayLine,
          bool readsExpressionLine, HistoryWrite write>
inline VstInt32 stepVectorsThenSamples(const RunBuffers<Sample>& b, VstInt32 i, VstInt32 end,
                                       const RunSettings& settings, ChunkGather& gather) {
  i = stepRun<Vectors, Sample, loopFeed, readsPreDelayLine, readsExpressionLine, write>(
      b, i, end, settings, gather);
  return stepRun<SingleSamples, Sample, loopFeed, readsPreDelayLine, readsExpressionLine, write>(
      b, i, end, settings, gather);
}

// Writes `count` input samples into the history as doubles, ahead of the steps that read them.
template <typename Vectors, typename Sample>
inline void copyToHistoryIn(const Sample* input, double* history, VstInt32 count) {
  VstInt32 i = 0;
  for (; i + Vectors::kWidth <= count; i += Vectors::kWidth)
    Vectors::store(history + i, Vectors::load(input + i));
  for (; i < count; ++i) SingleSamples::store(history + i, SingleSamples::load(input + i));
}

// Processes up to `run` samples, to the end of the chunk, in the order given (RunOrder). Answers
// the number of samples done.
template <typename Vectors, typename Sample, LoopFeed loopFeed, bool readsPreDelayLine,
          bool readsExpressionLine>
inline VstInt32 processRun(const RunBuffers<Sample>& b, VstInt32 run, RunOrder order,
                           const RunSettings& settings, ChunkGather& gather) {
  if (order == RunOrder::samples) {
    return stepRun<SingleSamples, Sample, loopFeed, readsPreDelayLine, readsExpressionLine,
                   HistoryWrite::atStep>(b, 0, run, settings, gather);
  }
  if (order == RunOrder::vectors) {
    return stepVectorsThenSamples<Vectors, Sample, loopFeed, readsPreDelayLine, readsExpressionLine,
                                  HistoryWrite::atStep>(b, 0, run, settings, gather);
  }
  // The steps write the history ahead until it holds the run's whole input, then only read it.
  copyToHistoryIn<Vectors>(b.input, b.historyStore, run < kHistoryLead ? run : kHistoryLead);
  VstInt32 i = 0;
  const VstInt32 writesAhead = run - kHistoryLead;
  if (writesAhead > 0) {
    i = stepVectorsThenSamples<Vectors, Sample, loopFeed, readsPreDelayLine, readsExpressionLine,
                               HistoryWrite::ahead>(b, i, writesAhead, settings, gather);
    if (i < writesAhead) return i;
  }
  return stepVectorsThenSamples<Vectors, Sample, loopFeed, readsPreDelayLine, readsExpressionLine,
                                HistoryWrite::done>(b, i, run, settings, gather);
}

// processRun for the lines that the parameters read, chosen at run time.
template <typename Vectors, typename Sample, LoopFeed loopFeed>
inline VstInt32 processRunReading(bool preDelayLine, bool expressionLine,
                                  const RunBuffers<Sample>& b, VstInt32 run, RunOrder order,
                                  const RunSettings& settings, ChunkGather& gather) {
  if (preDelayLine && expressionLine)
    return processRun<Vectors, Sample, loopFeed, true, true>(b, run, order, settings, gather);
  if (preDelayLine)
    return processRun<Vectors, Sample, loopFeed, true, false>(b, run, order, settings, gather);
  if (expressionLine)
    return processRun<Vectors, Sample, loopFeed, false, true>(b, run, order, settings, gather);
  return processRun<Vectors, Sample, loopFeed, false, false>(b, run, order, settings, gather);
}

template <typename Lanes, typename Sample>
inline void addDeviations(const Sample* left, const Sample* right, VstInt32 i,
                          typename Lanes::Value meanLeft, typename Lanes::Value meanRight,
                          DeviationSums<typename Lanes::Value>& sums) {
  using Value = typename Lanes::Value;
  const Value deviationLeft = Lanes::load(left + i) - meanLeft;
  const Value deviationRight = Lanes::load(right + i) - meanRight;
  sums.xx = sums.xx + deviationLeft * deviationLeft;
  sums.yy = sums.yy + deviationRight * deviationRight;
  sums.xy = sums.xy + deviationLeft * deviationRight;
}

// The deviation sums over the stored outputs, in vector lanes: two vectors a turn into two sets of
// sums, which keeps two additions to each sum under way. The partial sums are added at the end, so
// the result differs from a sample-by-sample sum by rounding only.
template <typename Vectors, typename Sample>
inline DeviationSums<double> deviationSumsIn(const Sample* left, const Sample* right,
                                             VstInt32 count, double meanLeft, double meanRight) {
  using Vector = typename Vectors::Value;
  constexpr VstInt32 kWidth = Vectors::kWidth;
  const Vector zero = Vectors::splat(0.0);
  DeviationSums<Vector> even{zero, zero, zero};
  DeviationSums<Vector> odd{zero, zero, zero};
  const Vector vectorMeanLeft = Vectors::splat(meanLeft);
  const Vector vectorMeanRight = Vectors::splat(meanRight);
  VstInt32 i = 0;
  for (; i + 2 * kWidth <= count; i += 2 * kWidth) {
    addDeviations<Vectors>(left, right, i, vectorMeanLeft, vectorMeanRight, even);
    addDeviations<Vectors>(left, right, i + kWidth, vectorMeanLeft, vectorMeanRight, odd);
  }
  for (; i + kWidth <= count; i += kWidth)
    addDeviations<Vectors>(left, right, i, vectorMeanLeft, vectorMeanRight, even);
  DeviationSums<double> single{0.0, 0.0, 0.0};
  for (; i < count; ++i) addDeviations<SingleSamples>(left, right, i, meanLeft, meanRight, single);
  return {Vectors::sumOfLanes(even.xx + odd.xx) + single.xx,
          Vectors::sumOfLanes(even.yy + odd.yy) + single.yy,
          Vectors::sumOfLanes(even.xy + odd.xy) + single.xy};
}

// The kernels in SSE2 vectors, for any processor.
struct Kernels {
  template <typename Sample, LoopFeed loopFeed>
  static VstInt32 processRun(bool preDelayLine, bool expressionLine, const RunBuffers<Sample>& b,
                             VstInt32 run, RunOrder order, const RunSettings& settings,
                             ChunkGather& gather) {
    return processRunReading<SampleVectors, Sample, loopFeed>(preDelayLine, expressionLine, b, run,
                                                              order, settings, gather);
  }
  template <typename Sample>
  static DeviationSums<double> deviationSums(const Sample* left, const Sample* right,
                                             VstInt32 count, double meanLeft, double meanRight) {
    return deviationSumsIn<SampleVectors>(left, right, count, meanLeft, meanRight);
  }
};

}  // namespace
