#pragma once
#include <string>

namespace hostkit {

// A library loaded through the operating system's loader: dlopen on POSIX systems
// (SharedLibraryPosix.cpp), LoadLibraryA on Windows (SharedLibraryWin32.cpp). The build compiles
// one of the two; nothing else in the kit knows which. A path without a folder names the file in
// the current folder, never one on the system's library search path.
class SharedLibrary {
 public:
  // Loads the library; isLoaded() tells whether it worked and error() why not.
  explicit SharedLibrary(const std::string& path);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  bool isLoaded() const { return handle != nullptr; }
  // The loader's reason for a failed load, on one line.
  const std::string& error() const { return reason; }
  // An exported symbol, or null (also when the library did not load).
  void* symbol(const char* name) const;

 private:
  void* handle = nullptr;
  std::string reason;
};

}  // namespace hostkit
