#pragma once
#include <optional>
#include <string>
#include <vector>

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

  // Programs, as hosts switch and name them.
  VstInt32 program() const { return static_cast<VstInt32>(dispatch(effGetProgram)); }
  // effSetProgram between effBeginSetProgram and effEndSetProgram.
  void setProgram(VstInt32 program) const;
  std::string programName() const { return text(effGetProgramName); }
  // Renames the current program. The plug-in gets the name zero-padded to 64 bytes, as plug-ins
  // may copy more than the name.
  void setProgramName(const std::string& name) const;

  // The state of a plug-in that keeps it in a chunk (effFlagsProgramChunks): the current
  // program's (`ofProgram`, effGetChunk index 1) or the whole bank's (index 0). Empty when the
  // plug-in answers a size below 0 or above kMaxChunkBytes, or a size without data.
  static constexpr VstIntPtr kMaxChunkBytes = VstIntPtr{256} << 20;
  bool keepsChunks() const { return (effect->flags & effFlagsProgramChunks) != 0; }
  std::optional<std::vector<unsigned char>> chunk(bool ofProgram) const;
  // effSetChunk with a copy of `bytes`, which the plug-in may read or change.
  void setChunk(std::vector<unsigned char> bytes, bool ofProgram) const;

 private:
  AEffect* effect = nullptr;
};

}  // namespace hostkit
