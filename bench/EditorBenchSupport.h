#pragma once
// Shared set-up of the editor benchmarks (raster, X11 and GDI windows alike): a host callback,
// the blocks that fill the goniometer, and one idle's worth of falling meters.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "editor/CGoniometer.h"
#include "editor/LumivaneEditor.h"
#include "effect/Lumivane.h"
#include "gui/controls/CVuMeter.h"

namespace editor_bench {

inline VstIntPtr VSTCALLBACK benchHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*,
                                       float) {
  return opcode == audioMasterVersion ? kVstVersion : 0;
}

// Blocks of a wide stereo signal through the effect, leaving the last one's 512 points in the
// goniometer. Each `start` gives a trace of its own, as the next block of music does.
inline void feedBlock(Lumivane& effect, int start = 0) {
  std::vector<float> input(512), left(512), right(512);
  for (std::size_t i = 0; i < input.size(); ++i)
    input[i] = 0.6f * std::sin(0.021f * static_cast<float>(i + static_cast<std::size_t>(start)));
  float* inputs[] = {input.data()};
  float* outputs[] = {left.data(), right.data()};
  for (int block = 0; block < 4; ++block) effect.processReplacing(inputs, outputs, 512);
}

// The editor's state before each timed idle: every meter shows full and falls a step at this
// idle. With `movingTrace`, a new block has reached the goniometer too, so the idle redraws the
// cells of the last trace and of the new one, as with music playing; without it, the trace stays
// as it was and only the meters change.
class FallingMeters {
 public:
  FallingMeters(Lumivane& effect, bool movingTrace)
      : effect(effect),
        controls(*static_cast<LumivaneEditor*>(effect.getEditor())->getControls()),
        movingTrace(movingTrace) {
    feedBlock(effect);
  }
  // Called with the timing paused.
  void prepareIdle() {
    for (gui::CVuMeter* meter :
         {controls.leftPeakMeter, controls.rightPeakMeter, controls.correlationMeter}) {
      meter->setValue(0.2f);
      meter->setOldValue(1.0f);
    }
    if (movingTrace) feedBlock(effect, start += 37);
  }
  void report(benchmark::State& state) const {
    state.counters["goniometer_points"] = controls.goniometer->countMarked();
  }

 private:
  Lumivane& effect;
  const EditorControls& controls;
  bool movingTrace;
  int start = 0;
};

}  // namespace editor_bench
