// Host windows where the validator is built without X11 (no libx11-dev): there are none, and
// Lumivane's headless editor table stands in for them.
#include "tools/validate/Platform.h"

namespace platform {

bool hasHostWindows() { return false; }

std::string hostWindowSystem() { return "the validator was built without X11"; }

void* openHostWindow(int, int, std::string& error) {
  error = "the validator was built without X11 and makes no host windows";
  return nullptr;
}

bool hasChildWindow(void*) { return false; }

void closeHostWindow(void*) {}

void pumpMessages(int, int, const std::function<void()>&) {}

std::string takeHostWindowErrors() { return ""; }

}  // namespace platform
