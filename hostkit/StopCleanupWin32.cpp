#include "hostkit/StopCleanup.h"

namespace hostkit {

// Windows ends a console program that Ctrl-C or a closed console stops at once, and its open
// files could not be deleted meanwhile anyway; the validator's children go with their job.
void removeFileWhenStopped(const std::string&) {}
void forgetFileWhenStopped(const std::string&) {}
void killGroupWhenStopped(int) {}
void forgetGroupWhenStopped(int) {}

}  // namespace hostkit
