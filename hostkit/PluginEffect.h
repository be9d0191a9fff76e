#pragma once
#include <string>

#include "host/VstInterface.h"

namespace hostkit {

class BaseHost;
class PluginModule;

// One effect from a module's entry point whose record passed recordFault, answered by `host`;
// effClose when it goes, unless it was closed before. The module and the host must outlive it.
class PluginEffect {
 public:
  // Throws LoadError when the entry point gives no effect or a record that cannot be used (a
  // faulty one that has a dispatcher is closed first, so that the plug-in can free it).
  PluginEffect(const PluginModule& module, BaseHost& host);
  ~PluginEffect();
  PluginEffect(const PluginEffect&) = delete;
  PluginEffect& operator=(const PluginEffect&) = delete;

  // effClose; the record must not be used afterwards.
  void close();

  AEffect* record() const { return effect; }
  VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f) const;
  // A text the effect writes for the opcode (a name, a display...), cut at 63 characters; hosts
  // give far more room than the interface's nominal sizes, as plug-ins often need it.
  std::string text(VstInt32 opcode, VstInt32 index = 0) const;
  float parameter(VstInt32 index) const { return effect->getParameter(effect, index); }
  void setParameter(VstInt32 index, float value) const {
    effect->setParameter(effect, index, value);
  }

 private:
  AEffect* effect = nullptr;
};

}  // namespace hostkit
