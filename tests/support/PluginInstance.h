#pragma once

// One effect of a VST 2.4 plug-in library, loaded and driven as a host drives it: through the
// host kit's loader, the exported entry point and the AEffect record only. Its host records what
// the effect tells it (automation, begin and end of edits, idle requests), from whatever thread.
// The X11 and the Windows test hosts share it.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "host/VstInterface.h"
#include "hostkit/BaseHost.h"
#include "hostkit/SharedLibrary.h"

struct HostEvent {
  VstInt32 opcode;
  VstInt32 index;
  float value;
};

class PluginInstance : public hostkit::BaseHost {
 public:
  // Calls the entry point of that name with this host's callback; effect() is null when the
  // library has no such entry or the entry point refused.
  explicit PluginInstance(const hostkit::SharedLibrary& library,
                          const char* entryName = "VSTPluginMain");
  // effClose, when the effect was made.
  ~PluginInstance() override;

  AEffect* effect() const { return record; }
  VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f);
  std::string text(VstInt32 opcode, VstInt32 index = 0);
  float parameter(VstInt32 index) const { return record->getParameter(record, index); }
  void setParameter(VstInt32 index, float value) { record->setParameter(record, index, value); }
  // effEditOpen with the host's window as a number (an X11 window id, as Linux hosts pass it).
  VstIntPtr openEditor(std::uintptr_t window) {
    return dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(window));
  }

  // What the effect told the host: automation, begin edit and end edit, in order.
  std::vector<HostEvent> edits() const;
  void clearEdits();
  int idleRequests() const;

  VstIntPtr answer(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                   float opt) override;

 private:
  void remember(VstInt32 opcode, VstInt32 index, float value);

  AEffect* record = nullptr;
  mutable std::mutex mutex;
  std::vector<HostEvent> events;
  int idles = 0;
};
