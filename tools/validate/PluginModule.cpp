/*
 * Loads the plug-in library through the host kit, turning a load error into a check failure with
 * the same message.
 */
#include "tools/validate/PluginModule.h"

#include "hostkit/LoadError.h"
#include "tools/validate/CheckOutcomes.h"

PluginModule::PluginModule(const std::string& path) try : module(path) {
} catch (const hostkit::LoadError& error) {
  throw CheckFailure(error.what());
}
