#pragma once
#include <string>

#include "headless/HeadlessEditorApi.h"
#include "host/VstInterface.h"
#include "hostkit/BaseHost.h"
#include "hostkit/SharedLibrary.h"

namespace hostkit {

// A VST 2.4 plug-in library loaded as a host loads it: through the platform's loader and the
// exported entry point VSTPluginMain, or main in older plug-ins. It stays loaded while this
// object lives; every effect comes from its entry point.
class PluginModule {
 public:
  // Throws LoadError when the file is no loadable library or has no entry point.
  explicit PluginModule(const std::string& path);

  const std::string& path() const { return file; }
  const std::string& entryPointName() const { return entryName; }
  // A new effect from the entry point, answered by `host` from then on (its record's user field
  // leads the callback there), or null when the entry point gives none. Not checked: see
  // recordFault, and PluginEffect, which checks and closes.
  AEffect* createEffect(BaseHost& host) const;
  // Lumivane's headless editor table, or null when the library exports none.
  const LumivaneHeadlessEditorApi* headlessEditor() const;
  const SharedLibrary& library() const { return loaded; }

 private:
  std::string file;
  SharedLibrary loaded;
  EntryPoint entry = nullptr;
  std::string entryName;
};

}  // namespace hostkit
