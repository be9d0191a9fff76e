// The editor thread's work in a host's X11 window (run under Xvfb, or any X display): one idle
// that redraws three falling meters and the goniometer with a full block's trace and puts the
// window on screen, to set against editorIdleWithFallingMeters of EditorIdleBench (the headless
// window: the copy to the server is the difference); and one idle with nothing to draw, which the
// editor pays on every host idle (it reads the window's connection and finds nothing).
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/EditorBenchSupport.h"

namespace {

using editor_bench::benchHost;

// The host's connection, open for the whole program: a server resets itself when its last
// client leaves, and refuses connections while it does.
Display* hostDisplay() {
  static Display* display = XOpenDisplay(nullptr);
  return display;
}

// The host's top-level window on the host's own connection, mapped, with the editor open in it.
class X11EditorHost {
 public:
  explicit X11EditorHost(Lumivane& effect) : effect(effect), display(hostDisplay()) {
    if (display == nullptr) return;
    const int screen = DefaultScreen(display);
    window = XCreateSimpleWindow(display, RootWindow(display, screen), 40, 60, 752, 160, 0, 0, 0);
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    XEvent event;
    do {
      XWindowEvent(display, window, StructureNotifyMask, &event);
    } while (event.type != MapNotify);
    opened = idle(effEditOpen, reinterpret_cast<void*>(uintptr_t(window))) == 1;
    for (int i = 0; i < 40; ++i) idle(effEditIdle);  // painted, and the meters settled
  }
  ~X11EditorHost() {
    if (opened) idle(effEditClose);
    if (display == nullptr) return;
    XDestroyWindow(display, window);
    XSync(display, False);
  }
  bool isOpen() const { return opened; }
  VstIntPtr idle(VstInt32 opcode = effEditIdle, void* ptr = nullptr) {
    return effect.dispatcher(opcode, 0, 0, ptr, 0.0f);
  }

 private:
  Lumivane& effect;
  Display* display;
  Window window = None;
  bool opened = false;
};

void editorIdleWithFallingMetersX11(benchmark::State& state, bool movingTrace) {
  Lumivane effect(benchHost);
  X11EditorHost window(effect);
  if (!window.isOpen()) return state.SkipWithError("no X display, or the editor did not open");
  editor_bench::FallingMeters meters(effect, movingTrace);
  for (auto _ : state) {
    state.PauseTiming();
    meters.prepareIdle();
    state.ResumeTiming();
    window.idle();
  }
  meters.report(state);
}

// The idle a host pays between blocks when no audio runs: the goniometer, which asks for a redraw
// at every idle, finds no cell changed, and nothing else is dirty.
void editorIdleWithoutAudioX11(benchmark::State& state) {
  Lumivane effect(benchHost);
  X11EditorHost window(effect);
  if (!window.isOpen()) return state.SkipWithError("no X display, or the editor did not open");
  window.idle();
  for (auto _ : state) window.idle();
}

void editorIdleWithNothingToDrawX11(benchmark::State& state) {
  Lumivane effect(benchHost);
  X11EditorHost window(effect);
  if (!window.isOpen()) return state.SkipWithError("no X display, or the editor did not open");
  // The goniometer's control base counts it as dirty for good (CGoniometer.h); cleared here the
  // way the base would clear it, the editor has nothing at all to draw.
  gui::CControl* goniometer =
      static_cast<LumivaneEditor*>(effect.getEditor())->getControls()->goniometer;
  goniometer->gui::CControl::setDirty(false);
  window.idle();
  for (auto _ : state) window.idle();
}

BENCHMARK_CAPTURE(editorIdleWithFallingMetersX11, stillTrace, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(editorIdleWithFallingMetersX11, movingTrace, true)->Unit(benchmark::kMicrosecond);
BENCHMARK(editorIdleWithoutAudioX11)->Unit(benchmark::kMicrosecond);
BENCHMARK(editorIdleWithNothingToDrawX11)->Unit(benchmark::kMicrosecond);

}  // namespace
