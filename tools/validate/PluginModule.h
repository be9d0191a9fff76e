#pragma once
#include <string>

#include "headless/HeadlessEditorApi.h"
#include "host/VstInterface.h"
#include "hostkit/PluginModule.h"

// The plug-in library under validation, loaded through the host kit. It stays loaded as long as
// this object lives; every effect of a check comes from its entry point and is answered by the
// validator's host.
class PluginModule {
 public:
  // Throws CheckFailure when the file is no loadable library or has no entry point.
  explicit PluginModule(const std::string& path);

  // The loaded library, from which effects answered by the validator's host are made.
  const hostkit::PluginModule& kit() const { return module; }
  const std::string& entryPointName() const { return module.entryPointName(); }
  // Lumivane's table for opening its editor without a window system, or null when the library
  // exports none (HeadlessEditorApi.h).
  const LumivaneHeadlessEditorApi* headlessEditor() const { return module.headlessEditor(); }

 private:
  hostkit::PluginModule module;
};
