/*
 * Loads a plug-in library once its path is known to name a regular file, and turns the host kit's
 * load errors into RenderError. It also builds the one-line description of a parameter from the
 * effect's name, display and label texts.
 */
#include "tools/render/PluginLibrary.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "hostkit/LoadError.h"
#include "tools/render/RenderError.h"

namespace {

// The path, once it is known to name a file: the loader's own message for a missing file says
// less than this.
const std::string& existingFile(const std::string& path) {
  // stat follows symbolic links, so a link to a file passes. A missing path reports the system's
  // reason.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0)
    throw RenderError("cannot open plug-in '" + path + "': " + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) throw RenderError("plug-in '" + path + "' is not a file");
  return path;
}

}  // namespace

// module is declared before plugin and so is built first; existingFile therefore runs before any
// loading. Any LoadError thrown by either member is rethrown as a RenderError with the same text.
PluginLibrary::PluginLibrary(const std::string& path, hostkit::BaseHost& host) try
    : module(existingFile(path)), plugin(module, host) {
} catch (const hostkit::LoadError& error) {
  throw RenderError(error.what());
}

std::vector<std::string> PluginLibrary::parameterNames() const {
  std::vector<std::string> names;
  for (VstInt32 i = 0; i < effect()->numParams; ++i) names.push_back(text(effGetParamName, i));
  return names;
}

std::string PluginLibrary::describeParameter(VstInt32 index) const {
  std::string label = text(effGetParamLabel, index);
  char value[32];
  // The raw parameter value, printed with %g, goes in parentheses after the plug-in's own display
  // text and label.
  std::snprintf(value, sizeof value, "%g", static_cast<double>(plugin.parameter(index)));
  return text(effGetParamName, index) + " = " + text(effGetParamDisplay, index) +
         (label.empty() ? "" : " " + label) + " (" + value + ")";
}
