#pragma once
#include <stdexcept>
#include <string>

namespace hostkit {

// Why a program or bank file cannot be read, written or loaded into a plug-in, in one line.
// `otherPlugin` marks a file made for another plug-in (its unique ID differs), which a program
// may let its user load all the same.
class PresetError : public std::runtime_error {
 public:
  explicit PresetError(const std::string& message, bool otherPlugin = false)
      : std::runtime_error(message), otherPlugin(otherPlugin) {}

  bool otherPlugin;
};

}  // namespace hostkit
