// The editor thread's work: one idle that redraws three falling meters and the goniometer with a
// full block's trace, and a full paint of the editor window (its first, and any later one).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/EditorBenchSupport.h"
#include "headless/HeadlessEditorSession.h"
#include "gui/platform/raster/HeadlessWindow.h"

namespace {

using editor_bench::benchHost;
using editor_bench::feedBlock;

// Timing is paused while prepareIdle sets every meter to fall from full and, with movingTrace,
// feeds a new block, so each timed step is one session idle.
void editorIdleWithFallingMeters(benchmark::State& state, bool movingTrace) {
  Lumivane effect(benchHost);
  auto session = HeadlessEditorSession::open(effect.getEffectRecord());
  if (!session) return state.SkipWithError("the editor did not open");
  editor_bench::FallingMeters meters(effect, movingTrace);
  for (auto _ : state) {
    state.PauseTiming();
    meters.prepareIdle();
    state.ResumeTiming();
    session->idle(1);
  }
  meters.report(state);
}

void editorFirstPaint(benchmark::State& state) {
  Lumivane effect(benchHost);
  for (auto _ : state) {
    state.PauseTiming();
    // A new host window each iteration makes every timed paint the editor's first; opening and
    // closing stay outside the timing.
    gui::raster::HeadlessWindow hostWindow(752, 160);
    effect.dispatcher(effEditOpen, 0, 0, hostWindow.handle(), 0.0f);
    gui::raster::HeadlessWindow* window = hostWindow.getChild();
    state.ResumeTiming();
    // Only this paint is timed, on the child window that effEditOpen created inside the host
    // window.
    window->dispatchPaint();
    state.PauseTiming();
    // The editor is closed while hostWindow still exists, since it is destroyed only at the
    // iteration's end.
    effect.dispatcher(effEditClose, 0, 0, nullptr, 0.0f);
    state.ResumeTiming();
  }
}

void editorFullRepaint(benchmark::State& state) {
  Lumivane effect(benchHost);
  auto session = HeadlessEditorSession::open(effect.getEffectRecord());
  if (!session) return state.SkipWithError("the editor did not open");
  // The goniometer holds a trace, so each full paint draws one rather than an empty plot.
  feedBlock(effect);
  gui::raster::HeadlessWindow* window = session->editorWindow();
  // The rectangle matches the 752 by 160 host window, so every paint covers the whole editor.
  for (auto _ : state) window->paint(gui::CViewRect(0, 0, 752, 160));
}

BENCHMARK_CAPTURE(editorIdleWithFallingMeters, stillTrace, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(editorIdleWithFallingMeters, movingTrace, true)->Unit(benchmark::kMicrosecond);
BENCHMARK(editorFirstPaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(editorFullRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
