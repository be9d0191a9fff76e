// The host kit's reader of program (.fxp) and bank (.fxb) files takes any bytes: a file or a
// one-line PresetError, never a crash or a read outside the bytes. What it reads, written again
// and read back, is the same file (names cut to the 27 characters the writer keeps).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "hostkit/PresetError.h"
#include "hostkit/PresetFormat.h"

namespace {

using hostkit::PresetFile;

std::string keptName(const std::string& name) { return name.substr(0, PresetFile::kNameBytes - 1); }

bool samePrograms(const PresetFile& a, const PresetFile& b) {
  if (a.programs.size() != b.programs.size()) return false;
  for (std::size_t i = 0; i < a.programs.size(); ++i) {
    const PresetFile::Program &x = a.programs[i], &y = b.programs[i];
    if (keptName(x.name) != y.name || x.values.size() != y.values.size()) return false;
    if (!x.values.empty() &&
        std::memcmp(x.values.data(), y.values.data(), x.values.size() * sizeof(float)) != 0)
      return false;
  }
  return true;
}

bool sameFile(const PresetFile& a, const PresetFile& b) {
  return a.kind == b.kind && a.opaque == b.opaque && a.formatVersion == b.formatVersion &&
         a.uniqueId == b.uniqueId && a.pluginVersion == b.pluginVersion &&
         a.parameterCount == b.parameterCount && a.programCount == b.programCount &&
         a.currentProgram == b.currentProgram && a.chunk == b.chunk && samePrograms(a, b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PresetFile file;
  try {
    file = hostkit::parsePresetFile(data, size);
  } catch (const hostkit::PresetError& error) {
    if (std::strchr(error.what(), '\n') != nullptr) __builtin_trap();
    return 0;
  }
  std::vector<unsigned char> written = hostkit::serialisePresetFile(file);
  if (!sameFile(file, hostkit::parsePresetFile(written))) __builtin_trap();
  return 0;
}
