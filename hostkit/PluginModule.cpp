/*
 * Loads a plug-in library, keeps the first entry point it exports, and passes that entry point to
 * the host to make effects; the headless editor table is looked up in the same loaded library.
 */
#include "hostkit/PluginModule.h"

#include "hostkit/HeadlessEditorLookup.h"
#include "hostkit/LoadError.h"

namespace hostkit {

PluginModule::PluginModule(const std::string& path) : file(path), loaded(path) {
  if (!loaded.isLoaded())
    throw LoadError("'" + path + "' is not a loadable plug-in library: " + loaded.error());
  // VSTPluginMain is tried before main, so a library that exports both is entered through
  // VSTPluginMain.
  for (const char* name : {"VSTPluginMain", "main"}) {
    if (void* symbol = loaded.symbol(name)) {
      entry = reinterpret_cast<EntryPoint>(symbol);
      entryName = name;
      return;
    }
  }
  throw LoadError("'" + path + "' has no VST 2.4 entry point (VSTPluginMain or main)");
}

AEffect* PluginModule::createEffect(BaseHost& host) const { return host.createEffect(entry); }

const LumivaneHeadlessEditorApi* PluginModule::headlessEditor() const {
  return findHeadlessEditor(loaded);
}

}  // namespace hostkit
