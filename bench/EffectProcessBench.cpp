// Time per sample of both process variants for three block sizes, without an editor and with an
// editor that takes the display feed (2 calls per sample, 5 per block); of the float variant at
// 512 for several tap distances; of the floor of its loop, the same law over a double history
// with nothing else, at the same distances; and of the two in turns, for their ratio.
#include <cstring>
#include <utility>

#include "bench/EffectBenchSupport.h"

namespace {

template <typename Sample, bool withEditor>
void processing(benchmark::State& state) {
  Lumivane effect(nullptr);
  effect.setEditor(withEditor ? new LastValueEditor(&effect) : nullptr);
  measureProcessing<Sample>(state, effect);
}

BENCHMARK_TEMPLATE(processing, float, false)
    ->Name("processReplacing/noEditor")
    ->Arg(64)
    ->Arg(512)
    ->Arg(4096);
BENCHMARK_TEMPLATE(processing, double, false)
    ->Name("processDoubleReplacing/noEditor")
    ->Arg(64)
    ->Arg(512)
    ->Arg(4096);
BENCHMARK_TEMPLATE(processing, float, true)
    ->Name("processReplacing/feed")
    ->Arg(64)
    ->Arg(512)
    ->Arg(4096);
BENCHMARK_TEMPLATE(processing, double, true)
    ->Name("processDoubleReplacing/feed")
    ->Arg(64)
    ->Arg(512)
    ->Arg(4096);

// The line lengths at 44100 Hz, the effect's rate unless a host sets another.
constexpr VstInt32 kPreDelayLength = 44;
constexpr VstInt32 kExpressionLength = 1763;
constexpr VstInt32 kTapBlock = 512;

// The busy settings with the pre-delay tap `preDelaySamples` back (1 to 44) and the expression tap
// `expressionSamples` back (at least that, at most 1807). Each value lies half a sample inside its
// step, so that the truncation of the taps gives the distance asked for.
EffectSettings settingsWithTaps(VstInt32 preDelaySamples, VstInt32 expressionSamples) {
  EffectSettings settings = kBusySettings;
  settings.values[0] =
      preDelaySamples >= kPreDelayLength
          ? 1.0f
          : static_cast<float>((preDelaySamples + 0.5) / kPreDelayLength);
  const double preDelayed = static_cast<double>(settings.values[0]) * kPreDelayLength;
  settings.values[1] =
      expressionSamples == preDelaySamples
          ? 0.0f
          : static_cast<float>((expressionSamples + 0.5 - preDelayed) / kExpressionLength);
  return settings;
}

bool tapsAre(const EffectSettings& settings, VstInt32 preDelaySamples,
             VstInt32 expressionSamples) {
  const double preDelayed = static_cast<double>(settings.values[0]) * kPreDelayLength;
  const double expressed = preDelayed + static_cast<double>(settings.values[1]) * kExpressionLength;
  return static_cast<VstInt32>(preDelayed) == preDelaySamples &&
         static_cast<VstInt32>(expressed) == expressionSamples;
}

// The settings for the taps that the benchmark's arguments ask for, state.range(0) and
// state.range(1) samples back; false, with the benchmark skipped, where no settings give them.
bool settingsForTaps(benchmark::State& state, EffectSettings& settings) {
  const auto preDelaySamples = static_cast<VstInt32>(state.range(0));
  const auto expressionSamples = static_cast<VstInt32>(state.range(1));
  settings = settingsWithTaps(preDelaySamples, expressionSamples);
  if (tapsAre(settings, preDelaySamples, expressionSamples)) return true;
  state.SkipWithError("the settings do not give these taps");
  return false;
}

// processReplacing without an editor, 512 samples a block, at the taps of the arguments.
void processingAtTaps(benchmark::State& state) {
  EffectSettings settings;
  if (!settingsForTaps(state, settings)) return;
  Lumivane effect(nullptr);
  effect.setEditor(nullptr);
  measureProcessing<float>(state, effect, kTapBlock, settings);
}

// The pre-delay and expression distances: 1, 16, 17 and 33 on both lines; the busy settings'
// 17 and 1075; and the longest taps, 44 and 1807.
void tapDistances(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"preDelay", "expression"});
  for (const auto& taps : {std::pair<int, int>{1, 1}, {16, 16}, {17, 17}, {33, 33}, {17, 1075},
                           {44, 1807}})
    bench->Args({taps.first, taps.second});
}

BENCHMARK(processingAtTaps)->Name("processReplacing/noEditor/512/taps")->Apply(tapDistances);

// The floor of the effect's loop: the input appended to a history of doubles, then the law with
// fixed weights over the block, reading both taps from the history. No parameters, taps or
// buffers are checked and nothing goes to peaks or a feed; the compiler vectorises both loops.
struct FloorLine {
  std::vector<double> history;
  VstInt32 length;
  VstInt32 write;
};

__attribute__((always_inline)) inline void floorBlock(FloorLine& line,
                                                      const float* __restrict input,
                                                      float* __restrict left,
                                                      float* __restrict right, VstInt32 frames,
                                                      VstInt32 preDelaySamples,
                                                      VstInt32 expressionSamples) {
  if (line.write + frames > static_cast<VstInt32>(line.history.size())) {
    std::memmove(line.history.data(), line.history.data() + (line.write - line.length),
                 static_cast<std::size_t>(line.length) * sizeof(double));
    line.write = line.length;
  }
  double* __restrict store = line.history.data() + line.write;
  for (VstInt32 i = 0; i < frames; ++i) store[i] = static_cast<double>(input[i]);
  const double* __restrict preDelayed = store - preDelaySamples;
  const double* __restrict expressed = store - expressionSamples;
  const double dry = 0.2, wet = 0.8, crossFeed = 1.0 - 0.7, mix = 0.9;
  for (VstInt32 i = 0; i < frames; ++i) {
    const double x = static_cast<double>(input[i]);
    const double l = dry * x + wet * (preDelayed[i] + crossFeed * expressed[i]);
    const double r = dry * x + wet * (expressed[i] + crossFeed * l);
    left[i] = static_cast<float>(mix * l);
    right[i] = static_cast<float>(mix * r);
  }
  line.write += frames;
}

// The floor with the effect's widest instructions where the processor has them (AVX on x86, as
// the effect's kernels), else with the target's own.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
__attribute__((target("avx"), optimize("tree-vectorize"))) void floorBlockWide(
    FloorLine& line, const float* input, float* left, float* right, VstInt32 frames,
    VstInt32 preDelaySamples, VstInt32 expressionSamples) {
  floorBlock(line, input, left, right, frames, preDelaySamples, expressionSamples);
}
bool floorRunsWide() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx");
}
#else
void floorBlockWide(FloorLine& line, const float* input, float* left, float* right,
                    VstInt32 frames, VstInt32 preDelaySamples, VstInt32 expressionSamples) {
  floorBlock(line, input, left, right, frames, preDelaySamples, expressionSamples);
}
bool floorRunsWide() { return false; }
#endif

__attribute__((optimize("tree-vectorize"))) void floorBlockNarrow(
    FloorLine& line, const float* input, float* left, float* right, VstInt32 frames,
    VstInt32 preDelaySamples, VstInt32 expressionSamples) {
  floorBlock(line, input, left, right, frames, preDelaySamples, expressionSamples);
}

// A silent floor line as long as both effect lines, with room behind it, and the floor's loop
// with the widest instructions the processor has.
FloorLine silentFloorLine() {
  const VstInt32 length = kPreDelayLength + kExpressionLength;
  return FloorLine{std::vector<double>(static_cast<std::size_t>(5 * length)), length, length};
}
auto* const floorRun = floorRunsWide() ? floorBlockWide : floorBlockNarrow;

void delayLineFloor(benchmark::State& state) {
  const auto preDelaySamples = static_cast<VstInt32>(state.range(0));
  const auto expressionSamples = static_cast<VstInt32>(state.range(1));
  FloorLine line = silentFloorLine();
  std::vector<float> input = musicalSignal<float>(kTapBlock);
  std::vector<float> left(input.size()), right(input.size());
  for (auto _ : state) {
    floorRun(line, input.data(), left.data(), right.data(), kTapBlock, preDelaySamples,
          expressionSamples);
    benchmark::DoNotOptimize(left.data());
    benchmark::DoNotOptimize(right.data());
  }
  reportPerSample(state, kTapBlock);
}

BENCHMARK(delayLineFloor)->Name("delayLineFloor/512/taps")->Apply(tapDistances);

// The kernel and its floor at the same taps in turns of eight blocks (measureInTurns), for their
// ratio.
void kernelOverFloor(benchmark::State& state) {
  EffectSettings settings;
  if (!settingsForTaps(state, settings)) return;
  const auto preDelaySamples = static_cast<VstInt32>(state.range(0));
  const auto expressionSamples = static_cast<VstInt32>(state.range(1));
  Lumivane effect(nullptr);
  effect.setEditor(nullptr);
  applySettings(effect, settings);
  FloorLine line = silentFloorLine();
  std::vector<float> input = musicalSignal<float>(kTapBlock);
  std::vector<float> left(input.size()), right(input.size());
  float* inputs[] = {input.data()};
  float* outputs[] = {left.data(), right.data()};
  measureInTurns(
      state, "kernel",
      [&] {
        effect.processReplacing(inputs, outputs, kTapBlock);
        benchmark::DoNotOptimize(left.data());
      },
      "floor",
      [&] {
        floorRun(line, input.data(), left.data(), right.data(), kTapBlock, preDelaySamples,
                 expressionSamples);
        benchmark::DoNotOptimize(left.data());
      },
      8, kTapBlock);
}

BENCHMARK(kernelOverFloor)->Name("kernelOverFloor/512/taps")->Apply(tapDistances);

}  // namespace
