#pragma once
#include <string>
#include <vector>

#include "headless/HeadlessEditorApi.h"
#include "host/VstInterface.h"
#include "hostkit/PluginEffect.h"
#include "hostkit/PluginModule.h"

namespace hostkit {
class BaseHost;
}

// A VST 2.4 plug-in library loaded through the host kit, and the one effect its entry point
// built, with the texts the report and --info need. Closing the effect (effClose) and the library
// happens in the destructor.
class PluginLibrary {
 public:
  // Throws RenderError when the file is missing, is no library, has no entry point, or the
  // entry point gives no effect or a record without the functions its flags promise.
  PluginLibrary(const std::string& path, hostkit::BaseHost& host);

  AEffect* effect() const { return plugin.record(); }
  // The effect as the host kit drives it (programs, chunks, bank and program files).
  const hostkit::PluginEffect& kit() const { return plugin; }
  VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f) const {
    return plugin.dispatch(opcode, index, value, ptr, opt);
  }
  // A text the effect writes for the opcode (name, display...), at most 63 characters.
  std::string text(VstInt32 opcode, VstInt32 index = 0) const { return plugin.text(opcode, index); }
  std::vector<std::string> parameterNames() const;
  // "Name = display label (normalised value)", as the plug-in shows the parameter now.
  std::string describeParameter(VstInt32 index) const;
  // Lumivane's headless editor table, or null for a library without it.
  const LumivaneHeadlessEditorApi* headlessEditor() const { return module.headlessEditor(); }

 private:
  hostkit::PluginModule module;
  hostkit::PluginEffect plugin;
};
