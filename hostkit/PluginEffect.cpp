#include "hostkit/PluginEffect.h"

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
  if (effect) dispatch(effClose);
  effect = nullptr;
}

VstIntPtr PluginEffect::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                 float opt) const {
  return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

std::string PluginEffect::text(VstInt32 opcode, VstInt32 index) const {
  char buffer[256] = {};
  dispatch(opcode, index, 0, buffer);
  buffer[63] = '\0';
  return buffer;
}

}  // namespace hostkit
