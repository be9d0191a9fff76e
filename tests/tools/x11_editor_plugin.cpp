// A tiny effect with an X11 editor, for the validator's editor checks in real windows: two inputs
// copied to two outputs, one parameter, one program, and an editor as a Linux editor is made:
// effEditOpen gets the host's window id, opens a connection of the editor's own to the display,
// makes a 200 x 120 child window of the host's window in it and maps it; effEditIdle reads the
// editor's events; effEditClose destroys the window and closes the connection. LUMIVANE_FAULT,
// read when the entry point runs, makes the editor fail in one chosen way:
//   editor-without-window      effEditOpen answers 1 but makes no window
//   editor-window-left-behind  effEditClose leaves the window in the host's window
//   crash-on-editor-open       effEditOpen crashes (SIGSEGV)
//   destroys-host-window       effEditOpen destroys the host's window instead of making its own
#include <X11/Xlib.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "host/VstInterface.h"

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 120;

struct EditorEffect {
  AEffect record{};
  std::string fault;
  float value = 0.5f;
  ERect rectangle{0, 0, kHeight, kWidth};
  Display* display = nullptr;  // the editor's own connection while it is open
  Window window = None;
};

EditorEffect* effectOf(AEffect* record) { return static_cast<EditorEffect*>(record->object); }

void copyText(void* ptr, const char* text) {
  if (ptr) std::snprintf(static_cast<char*>(ptr), 24, "%s", text);
}

VstIntPtr openEditor(EditorEffect* effect, void* parent) {
  if (effect->fault == "crash-on-editor-open") std::raise(SIGSEGV);
  if (effect->fault == "editor-without-window") return 1;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 0;
  const Window host = static_cast<Window>(reinterpret_cast<std::uintptr_t>(parent));
  if (effect->fault == "destroys-host-window") {
    XDestroyWindow(display, host);
    XCloseDisplay(display);
    return 1;
  }
  const int screen = DefaultScreen(display);
  effect->window = XCreateSimpleWindow(display, host, 0, 0, kWidth, kHeight, 0,
                                       BlackPixel(display, screen), WhitePixel(display, screen));
  XSelectInput(display, effect->window, ExposureMask | StructureNotifyMask);
  XMapWindow(display, effect->window);
  XSync(display, False);
  effect->display = display;
  return 1;
}

void idleEditor(EditorEffect* effect) {
  if (!effect->display) return;
  while (XPending(effect->display) > 0) {
    XEvent event;
    XNextEvent(effect->display, &event);
  }
}

void closeEditor(EditorEffect* effect) {
  if (!effect->display || effect->fault == "editor-window-left-behind") return;
  XDestroyWindow(effect->display, effect->window);
  XCloseDisplay(effect->display);
  effect->display = nullptr;
  effect->window = None;
}

VstIntPtr VSTCALLBACK dispatch(AEffect* record, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr,
                               float) {
  EditorEffect* effect = effectOf(record);
  switch (opcode) {
    case effClose:
      closeEditor(effect);
      delete effect;
      return 1;
    case effEditGetRect:
      if (ptr) *static_cast<ERect**>(ptr) = &effect->rectangle;
      return 1;
    case effEditOpen:
      return openEditor(effect, ptr);
    case effEditIdle:
      idleEditor(effect);
      return 1;
    case effEditClose:
      closeEditor(effect);
      return 1;
    case effGetParamName:
      copyText(ptr, "Level");
      return 0;
    case effGetParamDisplay: {
      char text[24];
      std::snprintf(text, sizeof text, "%.2f", static_cast<double>(effect->value));
      copyText(ptr, text);
      return 0;
    }
    case effGetProgramName:
      copyText(ptr, "Default");
      return 0;
    case effGetEffectName:
    case effGetProductString:
      copyText(ptr, "X11 Editor");
      return 1;
    case effGetVendorString:
      copyText(ptr, "Lumivane tests");
      return 1;
    case effGetVstVersion:
      return kVstVersion;
    default:
      return 0;
  }
}

template <typename Sample>
void copyBlock(AEffect*, Sample** inputs, Sample** outputs, VstInt32 frames) {
  for (int channel = 0; channel < 2; ++channel)
    for (VstInt32 i = 0; i < frames; ++i) outputs[channel][i] = inputs[channel][i];
}

void VSTCALLBACK processFloats(AEffect* record, float** inputs, float** outputs, VstInt32 frames) {
  copyBlock(record, inputs, outputs, frames);
}

void VSTCALLBACK processDoubles(AEffect* record, double** inputs, double** outputs,
                                VstInt32 frames) {
  copyBlock(record, inputs, outputs, frames);
}

// The value is only shown by the editor's host; it never reaches the audio thread.
void VSTCALLBACK setParameter(AEffect* record, VstInt32 index, float value) {
  if (index == 0 && value >= 0.0f && value <= 1.0f) effectOf(record)->value = value;
}

float VSTCALLBACK getParameter(AEffect* record, VstInt32 index) {
  return index == 0 ? effectOf(record)->value : 0.0f;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback host) {
  if (!host || host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
  const char* fault = std::getenv("LUMIVANE_FAULT");
  EditorEffect* effect = new EditorEffect;
  effect->fault = fault ? fault : "";
  AEffect& record = effect->record;
  record.magic = kEffectMagic;
  record.dispatcher = dispatch;
  record.setParameter = setParameter;
  record.getParameter = getParameter;
  record.processReplacing = processFloats;
  record.processDoubleReplacing = processDoubles;
  record.numPrograms = 1;
  record.numParams = 1;
  record.numInputs = 2;
  record.numOutputs = 2;
  record.flags = effFlagsHasEditor | effFlagsCanReplacing | effFlagsCanDoubleReplacing;
  record.ioRatio = 1.0f;
  record.object = effect;
  record.uniqueID = fourCharacters('L', 'v', 'X', 'e');
  record.version = 1;
  return &record;
}
