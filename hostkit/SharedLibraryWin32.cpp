// SharedLibrary through LoadLibraryA, GetProcAddress and FreeLibrary.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "hostkit/SharedLibrary.h"
#include "hostkit/SystemMessage.h"

namespace hostkit {

namespace {

// A path as LoadLibraryA wants it: backslashes, and a folder even for a bare file name, so that
// the file given is loaded rather than one of that name on the library search path.
std::string windowsPath(const std::string& path) {
  std::string local = path;
  std::replace(local.begin(), local.end(), '/', '\\');
  if (local.find_first_of("\\:") == std::string::npos) local = ".\\" + local;
  return local;
}

// The machine a PE image is built for (IMAGE_FILE_MACHINE_...), or 0 for a file that is none.
WORD imageMachine(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  char dosMagic[2] = {}, peMagic[4] = {};
  std::uint32_t peOffset = 0;
  WORD machine = 0;
  file.read(dosMagic, sizeof dosMagic);
  file.seekg(0x3C).read(reinterpret_cast<char*>(&peOffset), sizeof peOffset);
  file.seekg(peOffset).read(peMagic, sizeof peMagic);
  file.read(reinterpret_cast<char*>(&machine), sizeof machine);
  if (!file || std::memcmp(dosMagic, "MZ", 2) != 0 || std::memcmp(peMagic, "PE\0\0", 4) != 0)
    return 0;
  return machine;
}

std::string machineName(WORD machine) {
  switch (machine) {
    case IMAGE_FILE_MACHINE_I386:
      return "32-bit x86";
    case IMAGE_FILE_MACHINE_AMD64:
      return "x64";
    case 0xAA64:
      return "ARM64";
    default:
      return "machine " + std::to_string(machine);
  }
}

#ifdef _WIN64
constexpr WORD kOwnMachine = IMAGE_FILE_MACHINE_AMD64;
#else
constexpr WORD kOwnMachine = IMAGE_FILE_MACHINE_I386;
#endif

// Why LoadLibraryA refused the file: for a library of another architecture, which one it is.
std::string loadError(const std::string& path, DWORD code) {
  WORD machine = code == ERROR_BAD_EXE_FORMAT ? imageMachine(path) : 0;
  if (machine == 0 || machine == kOwnMachine) return systemMessage(code);
  return "it is built for " + machineName(machine) + ", and this program loads " +
         machineName(kOwnMachine) + " libraries only";
}

}  // namespace

SharedLibrary::SharedLibrary(const std::string& path) {
  // No dialog box for a library that cannot be loaded: the caller reports it. The modes the
  // program chose stay on.
  UINT previousMode = SetErrorMode(0);
  SetErrorMode(previousMode | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  handle = reinterpret_cast<void*>(LoadLibraryA(windowsPath(path).c_str()));
  DWORD code = GetLastError();
  SetErrorMode(previousMode);
  if (!handle) reason = loadError(path, code);
}

SharedLibrary::~SharedLibrary() {
  if (handle) FreeLibrary(static_cast<HMODULE>(handle));
}

void* SharedLibrary::symbol(const char* name) const {
  if (!handle) return nullptr;
  FARPROC found = GetProcAddress(static_cast<HMODULE>(handle), name);
  void* address = nullptr;
  static_assert(sizeof address == sizeof found);
  std::memcpy(&address, &found, sizeof address);
  return address;
}

}  // namespace hostkit
