#pragma once
// What Lumivane's processing kernels take and give: plain data, shared by the file that runs on
// any SSE2 processor and the AVX file (WideKernels.cpp), and the AVX kernels' entry points.
#include <atomic>
#include <type_traits>

#include "host/VstInterface.h"

template <typename Value>
struct MixCoefficients {
  Value dry, wet, crossFeed, mix;  // crossFeed is 1 - wide
};

// The buffers of one run: a stretch of samples with the same parameters. Every pointer is at the
// run's first sample. Both lines are one history of the input (see Lumivane's delay lines), read at
// two taps and written once.
template <typename Sample>
struct RunBuffers {
  const Sample* input;
  Sample* left;
  Sample* right;
  const double* preDelayRead;
  const double* expressionRead;
  double* historyStore;        // where the run's input goes
  const double* decayWeights;  // decay from each sample to the end of its chunk
  // The outputs at full precision for the editor's goniometer while the loop stores them
  // (storesOutputs); else null.
  double* feedLeft;
  double* feedRight;
};

// Whether the display feed needs the outputs stored a second time, at full precision: float
// outputs are rounded as they are stored, while double outputs are the full precision themselves
// and go to the editor from the host's buffers. Copying those after a chunk costs less than a
// second store of every output in the sample loop.
template <typename Sample>
constexpr bool kFeedStoresOutputs = !std::is_same_v<Sample, double>;

// What the sample loop does for the display feed, as the block decides: stores the outputs at
// full precision (kFeedStoresOutputs), adds them up for the mean of the correlation that the
// effect works out for an editor that does not correlate them itself, both, or nothing.
enum class LoopFeed { nothing, sums, outputs, outputsAndSums };

constexpr bool addsUpOutputs(LoopFeed feed) {
  return feed == LoopFeed::sums || feed == LoopFeed::outputsAndSums;
}

constexpr bool storesOutputs(LoopFeed feed) {
  return feed == LoopFeed::outputs || feed == LoopFeed::outputsAndSums;
}

// A value per output channel.
template <typename Value>
struct ChannelPair {
  Value left, right;
};

// What a chunk gathers for the display feed: the largest output decayed to the chunk's end, per
// channel, and (only where the loop adds them up, addsUpOutputs) the sums of the outputs.
struct ChunkGather {
  ChannelPair<double> peaks, sums;
};

// How a run goes through its samples.
enum class RunOrder {
  // One by one, each input written into the history after its reads: for lanes of one sample
  // and for buffers that overlap partly, where an input may be an output of an earlier sample.
  samples,
  // In vectors, then one by one, each input written after its reads: for taps that a vector can
  // load from what earlier steps of the run store (vectorsLoadTapWhileWriting).
  vectors,
  // In vectors, then one by one, over a history that holds the input kHistoryLead samples ahead
  // of the step: the run's first kHistoryLead samples go in before its steps, and each step
  // writes the input that lies that far ahead. A tap, however short, then loads only stores made
  // long before, and in place an input is read before its output replaces it.
  vectorsAhead,
};

// How far ahead of the steps a run in vectorsAhead order writes the input into the history, a
// multiple of every vector width. A vector that loads across two recent stores waits until they
// have reached the cache; written this far ahead, the taps' samples have long arrived.
constexpr VstInt32 kHistoryLead = 32;

// Whether a run can go in vectors that write the history as they go and still load a tap without
// waiting: a tap a whole number of vectors back loads exactly what one earlier step stored, which
// the processor hands on at once, and a tap at least kHistoryLead back loads stores long done.
inline bool vectorsLoadTapWhileWriting(bool readsLine, VstInt32 samplesAgo, VstInt32 width) {
  return !readsLine || samplesAgo % width == 0 || samplesAgo >= kHistoryLead;
}

// The parameters in use and the change count they were read at: a run stops at the first step
// after the count has moved on.
struct RunSettings {
  MixCoefficients<double> coefficients;
  const std::atomic<unsigned>* generation;
  unsigned readAt;
};

// The sums of squared and multiplied deviations from the means that the correlation is made of.
template <typename Value>
struct DeviationSums {
  Value xx, yy, xy;
};

// The kernels in AVX vectors (WideKernels.cpp, compiled for AVX): only for processors that have
// it, hasWideKernels. The same operations as the SSE2 kernels (ProcessingKernels.h), four samples
// at a time.
bool hasWideKernels();

struct WideKernels {
  // The run of processRunReading (ProcessingKernels.h).
  template <typename Sample, LoopFeed loopFeed>
  static VstInt32 processRun(bool preDelayLine, bool expressionLine, const RunBuffers<Sample>& b,
                             VstInt32 run, RunOrder order, const RunSettings& settings,
                             ChunkGather& gather);
  template <typename Sample>
  static DeviationSums<double> deviationSums(const Sample* left, const Sample* right,
                                             VstInt32 count, double meanLeft, double meanRight);
};
