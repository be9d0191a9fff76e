/*
 * Counts automate, begin-edit and end-edit callbacks in atomics, and then passes every callback
 * unchanged to the kit's answer. It hands out one function-local static host for the whole run.
 */
#include "tools/render/RenderHost.h"

VstIntPtr RenderHost::answer(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                             void* ptr, float opt) {
  switch (opcode) {
    case audioMasterAutomate:
      ++automations;
      break;
    case audioMasterBeginEdit:
      ++beginEdits;
      break;
    case audioMasterEndEdit:
      ++endEdits;
      break;
    default:
      break;
  }
  return BaseHost::answer(effect, opcode, index, value, ptr, opt);
}

HostLog RenderHost::log() const { return {automations.load(), beginEdits.load(), endEdits.load()}; }

RenderHost& renderHost() {
  // Built on the first call; every later call returns this same object.
  static RenderHost host;
  return host;
}
