#pragma once
#include <stdexcept>
#include <string>

namespace hostkit {

// Why a plug-in library could not be loaded or gave no usable effect, in one line that names the
// file. Programs pass the text on in their own error type.
class LoadError : public std::runtime_error {
 public:
  explicit LoadError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace hostkit
