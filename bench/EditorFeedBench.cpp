// The whole processReplacing per sample with the Lumivane editor open in its headless window, so
// the display feed goes through the real receiver, feed gate and goniometer; next to it the same
// effect with its editor closed, which drops the feed at the gate; and the two in turns, for their
// ratio.
#include <memory>

#include "bench/EffectBenchSupport.h"
#include "headless/HeadlessEditorSession.h"

namespace {

VstIntPtr VSTCALLBACK benchHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? kVstVersion : 0;
}

template <typename Sample, bool editorOpen>
void processingWithEditor(benchmark::State& state) {
  Lumivane effect(benchHost);
  std::unique_ptr<HeadlessEditorSession> session;
  if (editorOpen) session = HeadlessEditorSession::open(effect.getEffectRecord());
  if (editorOpen && !session) state.SkipWithError("the editor did not open");
  measureProcessing<Sample>(state, effect);
}

BENCHMARK_TEMPLATE(processingWithEditor, float, true)
    ->Name("processReplacing/editorOpen")
    ->Arg(64)
    ->Arg(512)
    ->Arg(4096);
BENCHMARK_TEMPLATE(processingWithEditor, float, false)
    ->Name("processReplacing/editorClosed")
    ->Arg(64)
    ->Arg(512)
    ->Arg(4096);
BENCHMARK_TEMPLATE(processingWithEditor, double, true)
    ->Name("processDoubleReplacing/editorOpen")
    ->Arg(512);
BENCHMARK_TEMPLATE(processingWithEditor, double, false)
    ->Name("processDoubleReplacing/editorClosed")
    ->Arg(512);

// An effect with its editor open and one with its editor closed, in turns of eight blocks
// (measureInTurns), for the ratio of their times.
template <typename Sample>
void openOverClosed(benchmark::State& state) {
  const auto frames = static_cast<VstInt32>(state.range(0));
  Lumivane open(benchHost), closed(benchHost);
  const std::unique_ptr<HeadlessEditorSession> session =
      HeadlessEditorSession::open(open.getEffectRecord());
  if (!session) {
    state.SkipWithError("the editor did not open");
    return;
  }
  for (Lumivane* effect : {&open, &closed}) applySettings(*effect, kBusySettings);
  std::vector<Sample> input = musicalSignal<Sample>(static_cast<std::size_t>(frames));
  std::vector<Sample> left(input.size()), right(input.size());
  Sample* inputs[] = {input.data()};
  Sample* outputs[] = {left.data(), right.data()};
  measureInTurns(
      state, "open",
      [&] {
        processBlock(open, inputs, outputs, frames);
        benchmark::DoNotOptimize(left.data());
      },
      "closed",
      [&] {
        processBlock(closed, inputs, outputs, frames);
        benchmark::DoNotOptimize(left.data());
      },
      8, frames);
}

BENCHMARK_TEMPLATE(openOverClosed, float)->Name("processReplacing/openOverClosed")->Arg(512);
BENCHMARK_TEMPLATE(openOverClosed, double)->Name("processDoubleReplacing/openOverClosed")->Arg(512);

}  // namespace
