#pragma once
// Shared set-up of the effect benchmarks: an editor that takes the feed as cheaply as an editor
// can, and input signals.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "host/AEffEditor.h"
#include "effect/Lumivane.h"

// Keeps only the last value of the feed, so what is measured is the effect's side of it: a run of
// goniometer points or outputs arrives in one call, as at a real editor, and leaves its last one.
class LastValueEditor : public AEffEditor {
 public:
  using AEffEditor::AEffEditor;
  void setParameter(VstInt32 index, float value) override {
    lastIndex = index;
    lastValue = value;
  }
  void setPoints(const float* side, const float* mid, VstInt32 count) override {
    if (count <= 0) return;
    lastIndex = 13;  // the point's plotting coordinate
    lastValue = mid[count - 1] + side[count - 1];
  }
  // The outputs for the goniometer arrive as a real editor takes them: a run in one call, here
  // leaving its last pair.
  void setOutputs(const double* left, const double* right, VstInt32 count, StoredSamples) override {
    if (count <= 0) return;
    lastIndex = 13;
    lastValue = static_cast<float>(left[count - 1] + right[count - 1]);
  }
  VstInt32 lastIndex = 0;
  float lastValue = 0.0f;
};

// A few partials that keep every output busy.
template <typename Sample>
std::vector<Sample> musicalSignal(std::size_t frames) {
  std::vector<Sample> samples(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / 44100.0;
    samples[i] = static_cast<Sample>(0.4 * std::sin(2 * M_PI * 220 * t) +
                                     0.2 * std::sin(2 * M_PI * 331 * t) +
                                     0.1 * std::sin(2 * M_PI * 1234 * t));
  }
  return samples;
}

// Calls the variant that matches the sample type.
inline void processBlock(Lumivane& effect, float** inputs, float** outputs, VstInt32 frames) {
  effect.processReplacing(inputs, outputs, frames);
}
inline void processBlock(Lumivane& effect, double** inputs, double** outputs, VstInt32 frames) {
  effect.processDoubleReplacing(inputs, outputs, frames);
}

// Reports the time per sample next to the time per block.
inline void reportPerSample(benchmark::State& state, std::int64_t framesPerIteration) {
  state.SetItemsProcessed(state.iterations() * framesPerIteration);
  state.counters["per_sample"] =
      benchmark::Counter(static_cast<double>(state.iterations() * framesPerIteration),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Busy settings: both lines read, at 17 and 1075 samples back at 44100 Hz, and every weight of the
// law neither 0 nor 1.
struct EffectSettings {
  float values[6];
};
constexpr EffectSettings kBusySettings = {{0.4f, 0.6f, 0.7f, 0.2f, 0.8f, 0.9f}};

inline void applySettings(Lumivane& effect, const EffectSettings& settings) {
  for (VstInt32 i = 0; i < 6; ++i) effect.setParameter(i, settings.values[i]);
}

// Processes blocks of `frames` samples of a musical signal, with the settings given, for as long
// as the benchmark asks, and reports the time per sample.
template <typename Sample>
void measureProcessing(benchmark::State& state, Lumivane& effect, VstInt32 frames,
                       const EffectSettings& settings) {
  applySettings(effect, settings);
  std::vector<Sample> input = musicalSignal<Sample>(static_cast<std::size_t>(frames));
  std::vector<Sample> left(input.size()), right(input.size());
  Sample* inputs[] = {input.data()};
  Sample* outputs[] = {left.data(), right.data()};
  for (auto _ : state) {
    processBlock(effect, inputs, outputs, frames);
    benchmark::DoNotOptimize(left.data());
    benchmark::DoNotOptimize(right.data());
  }
  reportPerSample(state, frames);
}

// Blocks of state.range(0) samples with the busy settings.
template <typename Sample>
void measureProcessing(benchmark::State& state, Lumivane& effect) {
  measureProcessing<Sample>(state, effect, static_cast<VstInt32>(state.range(0)), kBusySettings);
}

// Times two jobs in turns, each turn `blocks` calls of one job, and reports each job's time per
// sample as counters `<first>_ns` and `<second>_ns` and their ratio as `<first>_over_<second>`.
// Shared machines change speed by a third from one second to the next; turns of a few
// microseconds see the same speed, so the ratio holds where two benchmarks run one after the other
// do not. Which job goes first alternates, so that neither always finds the caches as the other
// left them.
template <typename FirstJob, typename SecondJob>
void measureInTurns(benchmark::State& state, const std::string& first, FirstJob firstJob,
                    const std::string& second, SecondJob secondJob, int blocks,
                    VstInt32 framesPerBlock) {
  using Clock = std::chrono::steady_clock;
  Clock::duration firstTime{}, secondTime{};
  const auto turn = [blocks](auto& job, Clock::duration& time) {
    const Clock::time_point start = Clock::now();
    for (int k = 0; k < blocks; ++k) job();
    time += Clock::now() - start;
  };
  bool firstGoesFirst = true;
  for (auto _ : state) {
    if (firstGoesFirst) {
      turn(firstJob, firstTime);
      turn(secondJob, secondTime);
    } else {
      turn(secondJob, secondTime);
      turn(firstJob, firstTime);
    }
    firstGoesFirst = !firstGoesFirst;
  }
  const double samples = static_cast<double>(state.iterations()) * blocks * framesPerBlock;
  const double firstNs = std::chrono::duration<double, std::nano>(firstTime).count() / samples;
  const double secondNs = std::chrono::duration<double, std::nano>(secondTime).count() / samples;
  state.counters[first + "_ns"] = firstNs;
  state.counters[second + "_ns"] = secondNs;
  state.counters[first + "_over_" + second] = firstNs / secondNs;
}
