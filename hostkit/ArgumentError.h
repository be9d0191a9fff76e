#pragma once
#include <stdexcept>
#include <string>

namespace hostkit {

// A mistake on a command line, in one line; programs pass it on as their own usage error.
class ArgumentError : public std::runtime_error {
 public:
  explicit ArgumentError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace hostkit
