#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "hostkit/PresetFile.h"

namespace hostkit {

// The VST 2 program (.fxp) and bank (.fxb) file format. Every integer is 32-bit big-endian,
// every float a big-endian IEEE 754 single, names are zero-padded. The common header:
//   0 "CcnK", 4 byte size (the file's length - 8), 8 the kind ("FxCk", "FPCh", "FxBk", "FBCh"),
//   12 format version, 16 unique ID, 20 plug-in version, 24 count of parameters (program files)
//   or programs (banks).
// A program file then has its name in 28 bytes at 28, and from 56 one float per parameter (FxCk)
// or the chunk's size and bytes (FPCh). A bank has 128 bytes at 28 (version 2: the current
// program first, then zeros; version 1: zeros), and from 156 one complete FxCk program file per
// program (FxBk) or the chunk's size and bytes (FBCh).

// The largest file readPresetFile reads: room for the largest chunk a plug-in may give.
constexpr std::size_t kMaxPresetFileBytes = std::size_t{257} << 20;

// Reads a whole program or bank file. The counts are trusted and checked against the length; the
// byte size field is not checked, as writers fill it differently. Bytes after what the counts
// cover are ignored. Throws PresetError, whose message reads after the file's name ("is cut
// short: ..."), for a file that is cut short, is no program or bank file, has a version or a count
// the format does not have, or a parameter value that is not a number or is infinite.
PresetFile parsePresetFile(const unsigned char* data, std::size_t size);
PresetFile parsePresetFile(const std::vector<unsigned char>& bytes);

// The file's bytes, every field filled; names are cut to 27 characters.
std::vector<unsigned char> serialisePresetFile(const PresetFile& file);

// Reads and parses the file at `path`; throws PresetError naming the path.
PresetFile readPresetFile(const std::string& path);

}  // namespace hostkit
