/*
 * Wraps one effect record made through a module and a host. The constructor checks the record and
 * closes or drops it before throwing. Every later call goes through dispatch, which needs a record
 * that has not been closed.
 */
#include "hostkit/PluginEffect.h"

#include <algorithm>

#include "hostkit/LoadError.h"
#include "hostkit/PluginModule.h"
#include "hostkit/RecordCheck.h"

namespace hostkit {

PluginEffect::PluginEffect(const PluginModule& module, BaseHost& host)
    : effect(module.createEffect(host)) {
  if (!effect) {
    throw LoadError("the entry point " + module.entryPointName() + " of '" + module.path() +
                    "' returned no effect");
  }
  if (effect->magic != kEffectMagic) {
    // A record without the magic is dropped without any call into it.
    effect = nullptr;
    throw LoadError("'" + module.path() + "' returned something that is not a VST 2.4 effect");
  }
  std::string fault = recordFault(*effect);
  if (!fault.empty()) {
    if (effect->dispatcher) dispatch(effClose);
    effect = nullptr;
    throw LoadError("the effect of '" + module.path() + "' " + fault);
  }
}

PluginEffect::~PluginEffect() { close(); }

void PluginEffect::close() {
  // Setting effect to null makes a second close, and the destructor after an explicit close, do
  // nothing.
  if (effect) dispatch(effClose);
  effect = nullptr;
}

VstIntPtr PluginEffect::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                 float opt) const {
  return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

std::string PluginEffect::text(VstInt32 opcode, VstInt32 index) const {
  // The zeroed 256-byte buffer leaves an empty string when the plug-in writes nothing and gives
  // room to plug-ins that write past 64. The terminator at index 63 then limits the result to 63
  // characters.
  char buffer[256] = {};
  dispatch(opcode, index, 0, buffer);
  buffer[63] = '\0';
  return buffer;
}

void PluginEffect::setProgram(VstInt32 program) const {
  dispatch(effBeginSetProgram);
  dispatch(effSetProgram, 0, program);
  dispatch(effEndSetProgram);
}

void PluginEffect::setProgramName(const std::string& name) const {
  char buffer[64] = {};
  std::copy_n(name.begin(), std::min(name.size(), sizeof buffer - 1), buffer);
  dispatch(effSetProgramName, 0, 0, buffer);
}

std::optional<std::vector<unsigned char>> PluginEffect::chunk(bool ofProgram) const {
  void* data = nullptr;
  // The plug-in answers the size and points data at its bytes, which are copied into the vector at
  // once.
  VstIntPtr size = dispatch(effGetChunk, ofProgram ? 1 : 0, 0, &data);
  // A size of 0 with null data passes and gives an empty vector, not nullopt.
  if (size < 0 || size > kMaxChunkBytes || (size > 0 && !data)) return std::nullopt;
  const auto* bytes = static_cast<const unsigned char*>(data);
  return std::vector<unsigned char>(bytes, bytes + size);
}

void PluginEffect::setChunk(std::vector<unsigned char> bytes, bool ofProgram) const {
  // Because bytes is taken by value, the plug-in reads or changes only this copy and never the
  // caller's vector.
  dispatch(effSetChunk, ofProgram ? 1 : 0, static_cast<VstIntPtr>(bytes.size()), bytes.data());
}

}  // namespace hostkit
