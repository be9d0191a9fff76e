/*
 * Builds one effect through a named entry point and drives it only through its record. The
 * constructor leaves record null when the entry is missing or refuses, and dispatch and text
 * assume it was made. answer keeps the edit and idle callbacks to itself and records them under a
 * mutex, so edits, clearEdits and idleRequests may be called from another thread. Every other
 * callback goes on to BaseHost.
 */
#include "tests/support/PluginInstance.h"

PluginInstance::PluginInstance(const hostkit::SharedLibrary& library, const char* entryName)
    : BaseHost("Lumivane test host") {
  auto entry = reinterpret_cast<hostkit::EntryPoint>(library.symbol(entryName));
  if (entry != nullptr) record = createEffect(entry);
}

PluginInstance::~PluginInstance() {
  if (record != nullptr) dispatch(effClose);
}

VstIntPtr PluginInstance::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt) {
  return record->dispatcher(record, opcode, index, value, ptr, opt);
}

std::string PluginInstance::text(VstInt32 opcode, VstInt32 index) {
  // Zero-filled, so an answer that writes nothing gives an empty string. The last byte is forced
  // to zero in case the answer filled the buffer.
  char buffer[256] = {};
  dispatch(opcode, index, 0, buffer);
  buffer[255] = '\0';
  return buffer;
}

std::vector<HostEvent> PluginInstance::edits() const {
  std::lock_guard<std::mutex> lock(mutex);
  return events;
}

void PluginInstance::clearEdits() {
  std::lock_guard<std::mutex> lock(mutex);
  events.clear();
}

int PluginInstance::idleRequests() const {
  std::lock_guard<std::mutex> lock(mutex);
  return idles;
}

void PluginInstance::remember(VstInt32 opcode, VstInt32 index, float value) {
  std::lock_guard<std::mutex> lock(mutex);
  // Idle requests only raise a count, so edits() holds nothing but automation and edit markers.
  if (opcode == audioMasterIdle) {
    ++idles;
    return;
  }
  events.push_back({opcode, index, value});
}

VstIntPtr PluginInstance::answer(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                 void* ptr, float opt) {
  switch (opcode) {
    case audioMasterAutomate:
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
    case audioMasterIdle:
      remember(opcode, index, opt);
      return 1;
    default:
      return BaseHost::answer(effect, opcode, index, value, ptr, opt);
  }
}
