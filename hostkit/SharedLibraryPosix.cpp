// SharedLibrary through dlopen, dlsym and dlclose.
#include <dlfcn.h>

#include "hostkit/SharedLibrary.h"

namespace hostkit {

SharedLibrary::SharedLibrary(const std::string& path) {
  // A path without a slash would make dlopen search the library path instead of this file.
  std::string local = path.find('/') == std::string::npos ? "./" + path : path;
  handle = dlopen(local.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* message = dlerror();
    reason = message ? message : "dlopen failed";
  }
}

SharedLibrary::~SharedLibrary() {
  if (handle) dlclose(handle);
}

void* SharedLibrary::symbol(const char* name) const {
  return handle ? dlsym(handle, name) : nullptr;
}

}  // namespace hostkit
