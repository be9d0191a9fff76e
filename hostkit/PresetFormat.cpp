/*
 * Reads and writes program and bank files in the byte layout the header describes. Parsing moves a
 * Reader cursor through the buffer one field at a time: it reads the common header first and then
 * branches on its kind. Every read goes through need, so a short buffer throws a PresetError
 * before any byte past the end is touched. Writing appends big-endian words to a vector;
 * startRecord writes each record's byte size as zero, and finishRecord fills it in once the
 * record's length is known. readPresetFile reads the whole file into memory, up to
 * kMaxPresetFileBytes, and puts the path in front of any parse error.
 */
#include "hostkit/PresetFormat.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "hostkit/IdentifierText.h"
#include "hostkit/PresetError.h"

namespace hostkit {
namespace {

// The magic and the four kind codes are compared as whole 32-bit words, read from the file the way
// Reader::integer reads them.
constexpr VstInt32 kFileMagic = fourCharacters('C', 'c', 'n', 'K');
constexpr VstInt32 kProgramValues = fourCharacters('F', 'x', 'C', 'k');
constexpr VstInt32 kProgramChunk = fourCharacters('F', 'P', 'C', 'h');
constexpr VstInt32 kBankPrograms = fourCharacters('F', 'x', 'B', 'k');
constexpr VstInt32 kBankChunk = fourCharacters('F', 'B', 'C', 'h');
// What a bank keeps between its header and its programs or chunk.
constexpr std::size_t kBankReservedBytes = 128;

// Reads the file's fields in order; every read checks that the file holds it.
struct Reader {
  // The buffer belongs to the caller and must stay alive through the parse; Reader only reads it.
  const unsigned char* data;
  std::size_t size;
  // The cursor. Every read that advances it first passes need, so at never passes size.
  std::size_t at = 0;
  std::string context;  // "program 3 of the bank" inside a bank's records

  // Adds the context, so an error inside a bank's records names the program: "is cut short: ...
  // (in program 3 of the bank)".
  [[noreturn]] void fail(const std::string& message) const {
    throw PresetError(context.empty() ? message : message + " (in " + context + ")");
  }

  void need(std::uint64_t bytes, const std::string& field) const {
    // Comparing against size - at cannot wrap, because at never passes size. The 64-bit argument
    // also keeps a count times four from a 32-bit field from overflowing first.
    if (bytes <= size - at) return;
    fail("is cut short: it ends at byte " + std::to_string(size) + ", inside " + field + " (" +
         std::to_string(bytes) + " bytes from byte " + std::to_string(at) + ")");
  }
  std::uint32_t word(const std::string& field) {
    need(4, field);
    // The most significant byte comes first whatever the machine's byte order: the bytes 00 00 01
    // 00 give 256.
    std::uint32_t value = std::uint32_t{data[at]} << 24 | std::uint32_t{data[at + 1]} << 16 |
                          std::uint32_t{data[at + 2]} << 8 | std::uint32_t{data[at + 3]};
    at += 4;
    return value;
  }
  // The unsigned word becomes a signed 32-bit value, so FF FF FF FF reads as -1, which count then
  // refuses.
  VstInt32 integer(const std::string& field) { return static_cast<VstInt32>(word(field)); }
  // A count that must not be negative.
  VstInt32 count(const std::string& what) {
    VstInt32 value = integer("the count of " + what);
    if (value < 0) fail("declares " + std::to_string(value) + " " + what);
    return value;
  }
  std::string name() {
    need(PresetFile::kNameBytes, "the name");
    const char* text = reinterpret_cast<const char*>(data + at);
    // strnlen stops at the first zero or after 28 bytes, so a name that fills all 28 bytes with no
    // zero is still read whole, and never past its field.
    std::string name(text, strnlen(text, PresetFile::kNameBytes));
    at += PresetFile::kNameBytes;
    return name;
  }
  // A value as the plug-in gave it, which may lie outside 0 to 1; not a number and infinities
  // are refused, as no plug-in can take them.
  float value(const std::string& field) {
    std::uint32_t bits = word(field);
    float value;
    // The bits are copied rather than cast through a pointer, which keeps the reinterpretation
    // defined.
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value))
      fail("has " + field + " " +
           (std::isnan(value) ? "nan"
            : value > 0       ? "inf"
                              : "-inf") +
           ", which no plug-in takes");
    return value;
  }
  std::vector<unsigned char> chunk() {
    VstInt32 bytes = count("chunk bytes");
    // bytes has already been checked as not negative, so widening it keeps its value and the copy
    // below stays inside the buffer.
    need(static_cast<std::uint64_t>(bytes), "its chunk of " + std::to_string(bytes) + " bytes");
    std::vector<unsigned char> chunk(data + at, data + at + bytes);
    at += static_cast<std::size_t>(bytes);
    return chunk;
  }
  void skip(std::size_t bytes, const std::string& field) {
    need(bytes, field);
    at += bytes;
  }
};

struct Header {
  VstInt32 kind;
  VstInt32 formatVersion;
  VstInt32 uniqueId;
  VstInt32 pluginVersion;
};

// The byte size is read and thrown away; the count at byte 24 is left for the reader of each kind.
Header readHeader(Reader& reader) {
  VstInt32 magic = reader.integer("the header");
  if (magic != kFileMagic)
    reader.fail("is no program or bank file: it starts with " + identifierText(magic) +
                ", not 'CcnK'");
  reader.word("the byte size");
  Header header{};
  header.kind = reader.integer("the kind");
  header.formatVersion = reader.integer("the format version");
  header.uniqueId = reader.integer("the unique ID");
  header.pluginVersion = reader.integer("the plug-in version");
  return header;
}

// Accepts 1 up to newest: only 1 for program files and program records, 1 or 2 for banks.
void expectVersion(const Reader& reader, VstInt32 version, VstInt32 newest, const char* kind) {
  if (version >= 1 && version <= newest) return;
  reader.fail("has format version " + std::to_string(version) + "; " + kind + " have version " +
              (newest == 1 ? "1" : "1 or 2"));
}

// The name and values of an FxCk program, after its header.
PresetFile::Program readProgramValues(Reader& reader, VstInt32 parameters) {
  PresetFile::Program program;
  program.name = reader.name();
  // Room for all the values is checked at once, before reserve, so a huge declared count fails on
  // the file's length instead of allocating for it: 1000 parameters need 4000 bytes after the
  // name.
  reader.need(std::uint64_t{4} * static_cast<std::uint64_t>(parameters),
              "the values of its " + std::to_string(parameters) + " parameters");
  program.values.reserve(static_cast<std::size_t>(parameters));
  for (VstInt32 i = 0; i < parameters; ++i)
    program.values.push_back(reader.value("parameter " + std::to_string(i) + "'s value"));
  return program;
}

void readProgramFile(Reader& reader, const Header& header, PresetFile& file) {
  expectVersion(reader, header.formatVersion, 1, "program files");
  // The count is read for both kinds. FxCk uses it as the number of values, while FPCh keeps it as
  // the plug-in's count and reads a name and a chunk.
  file.parameterCount = reader.count("parameters");
  if (header.kind == kProgramValues) {
    file.programs.push_back(readProgramValues(reader, file.parameterCount));
  } else {
    file.opaque = true;
    file.programs.push_back({reader.name(), {}});
    file.chunk = reader.chunk();
  }
}

// One program of an FxBk bank: a complete FxCk program file.
PresetFile::Program readBankProgram(Reader& reader, VstInt32 index) {
  // Set for the whole record so that any failure inside names this program; cleared when the
  // record is read so that later errors carry no context.
  reader.context = "program " + std::to_string(index) + " of the bank";
  Header header = readHeader(reader);
  // Each program in the bank carries its own header and must be a values record. Its unique ID and
  // plug-in version are read but not compared with the bank's.
  if (header.kind != kProgramValues)
    reader.fail("is of the kind " + identifierText(header.kind) + ", not 'FxCk'");
  expectVersion(reader, header.formatVersion, 1, "program records");
  VstInt32 parameters = reader.count("parameters");
  PresetFile::Program program = readProgramValues(reader, parameters);
  reader.context.clear();
  return program;
}

void readBankFile(Reader& reader, const Header& header, PresetFile& file) {
  expectVersion(reader, header.formatVersion, 2, "banks");
  file.programCount = reader.count("programs");
  // The whole reserved area is checked once, before the current program is taken from its first
  // word.
  reader.need(kBankReservedBytes, "the bank's reserved bytes");
  // parsePresetFile set file.formatVersion from the header before this call. Only version 2 reads
  // the current program from the first 4 reserved bytes, and then the remaining 124 are skipped.
  if (file.formatVersion == 2) file.currentProgram = reader.integer("the current program");
  reader.skip(kBankReservedBytes - (file.formatVersion == 2 ? 4 : 0), "the bank's reserved bytes");
  if (header.kind == kBankChunk) {
    file.opaque = true;
    file.chunk = reader.chunk();
    return;
  }
  // Each record takes at least a header and a name: a count beyond that is refused before any
  // record is kept.
  constexpr std::uint64_t kSmallestRecord = 28 + PresetFile::kNameBytes;
  reader.need(kSmallestRecord * static_cast<std::uint64_t>(file.programCount),
              "the records of its " + std::to_string(file.programCount) + " programs");
  for (VstInt32 i = 0; i < file.programCount; ++i)
    file.programs.push_back(readBankProgram(reader, i));
}

// The writer's side: big-endian words, names and raw bytes appended in order.
void putWord(std::vector<unsigned char>& bytes, std::uint32_t value) {
  // Shifts of 24, 16, 8 and 0 write the most significant byte first: 256 becomes 00 00 01 00.
  for (int shift = 24; shift >= 0; shift -= 8)
    bytes.push_back(static_cast<unsigned char>(value >> shift));
}

void putInteger(std::vector<unsigned char>& bytes, VstInt32 value) {
  putWord(bytes, static_cast<std::uint32_t>(value));
}

void putName(std::vector<unsigned char>& bytes, const std::string& name) {
  // Cut to 27 bytes so that at least one zero follows, then padded to 28: a 5-character name gets
  // 23 zeros.
  std::size_t length = std::min(name.size(), std::size_t{PresetFile::kNameBytes - 1});
  bytes.insert(bytes.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length));
  bytes.insert(bytes.end(), PresetFile::kNameBytes - length, 0);
}

void putChunk(std::vector<unsigned char>& bytes, const std::vector<unsigned char>& chunk) {
  putInteger(bytes, static_cast<VstInt32>(chunk.size()));
  bytes.insert(bytes.end(), chunk.begin(), chunk.end());
}

// The header with a byte size to be filled by finishRecord.
std::size_t startRecord(std::vector<unsigned char>& bytes, VstInt32 kind, VstInt32 version,
                        const PresetFile& file, VstInt32 count) {
  std::size_t start = bytes.size();
  putInteger(bytes, kFileMagic);
  // The byte size stays zero until finishRecord overwrites it.
  putWord(bytes, 0);
  putInteger(bytes, kind);
  putInteger(bytes, version);
  putInteger(bytes, file.uniqueId);
  putInteger(bytes, file.pluginVersion);
  putInteger(bytes, count);
  return start;
}

void finishRecord(std::vector<unsigned char>& bytes, std::size_t start) {
  // The size counts everything after the magic and the size field, hence the 8. A program file of
  // 2 parameters is 28 + 28 + 8 = 64 bytes long and records 56.
  auto size = static_cast<std::uint32_t>(bytes.size() - start - 8);
  for (int i = 0; i < 4; ++i)
    bytes[start + 4 + i] = static_cast<unsigned char>(size >> (24 - 8 * i));
}

void putProgramValues(std::vector<unsigned char>& bytes, const PresetFile& file,
                      const PresetFile::Program& program) {
  std::size_t start =
      startRecord(bytes, kProgramValues, 1, file, static_cast<VstInt32>(program.values.size()));
  putName(bytes, program.name);
  for (float value : program.values) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    putWord(bytes, bits);
  }
  finishRecord(bytes, start);
}

void putBank(std::vector<unsigned char>& bytes, const PresetFile& file) {
  // A chunk bank writes the program count stored in the file; a values bank writes the number of
  // programs it holds.
  VstInt32 count = file.opaque ? file.programCount : static_cast<VstInt32>(file.programs.size());
  std::size_t start =
      startRecord(bytes, file.opaque ? kBankChunk : kBankPrograms, file.formatVersion, file, count);
  std::size_t reserved = kBankReservedBytes;
  // Version 2 takes the first reserved word for the current program. The area stays 128 bytes
  // either way, so programs or chunk start at byte 156.
  if (file.formatVersion == 2) {
    putInteger(bytes, file.currentProgram);
    reserved -= 4;
  }
  bytes.insert(bytes.end(), reserved, 0);
  if (file.opaque)
    putChunk(bytes, file.chunk);
  else
    for (const PresetFile::Program& program : file.programs) putProgramValues(bytes, file, program);
  finishRecord(bytes, start);
}

}  // namespace

PresetFile parsePresetFile(const unsigned char* data, std::size_t size) {
  Reader reader{data, size, 0, ""};
  Header header = readHeader(reader);
  PresetFile file;
  // The version, unique ID and plug-in version are copied before the kind is known, so the readers
  // for each kind add only counts and contents.
  file.formatVersion = header.formatVersion;
  file.uniqueId = header.uniqueId;
  file.pluginVersion = header.pluginVersion;
  if (header.kind == kProgramValues || header.kind == kProgramChunk) {
    file.kind = PresetFile::Kind::program;
    readProgramFile(reader, header, file);
  } else if (header.kind == kBankPrograms || header.kind == kBankChunk) {
    file.kind = PresetFile::Kind::bank;
    readBankFile(reader, header, file);
  } else {
    reader.fail("is of the unknown kind " + identifierText(header.kind) +
                " (program files are 'FxCk' or 'FPCh', banks 'FxBk' or 'FBCh')");
  }
  return file;
}

PresetFile parsePresetFile(const std::vector<unsigned char>& bytes) {
  return parsePresetFile(bytes.data(), bytes.size());
}

std::vector<unsigned char> serialisePresetFile(const PresetFile& file) {
  std::vector<unsigned char> bytes;
  if (file.kind == PresetFile::Kind::bank) {
    putBank(bytes, file);
    return bytes;
  }
  const PresetFile::Program& program =
      file.programs.empty() ? PresetFile::Program{} : file.programs[0];
  if (!file.opaque) {
    putProgramValues(bytes, file, program);
    return bytes;
  }
  // FPCh records the file's parameterCount as taken from the plug-in, since the chunk holds no
  // values to count.
  std::size_t start = startRecord(bytes, kProgramChunk, 1, file, file.parameterCount);
  putName(bytes, program.name);
  putChunk(bytes, file.chunk);
  finishRecord(bytes, start);
  return bytes;
}

PresetFile readPresetFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw PresetError("cannot read '" + path + "': " + std::strerror(errno));
  std::vector<unsigned char> bytes;
  // Reading in blocks of 64 KiB lets the size limit be checked as the data grows, rather than
  // after an oversized file has been read whole.
  char block[65536];
  // The loop also runs for the last partial block: that read fails at end of file, but gcount is
  // above zero.
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    bytes.insert(bytes.end(), block, block + in.gcount());
    if (bytes.size() > kMaxPresetFileBytes)
      throw PresetError("'" + path + "' is larger than " +
                        std::to_string(kMaxPresetFileBytes >> 20) +
                        " MiB, more than any program or bank file holds");
  }
  // A read error sets bad; reaching the end of the file sets only eof and fail.
  if (in.bad()) throw PresetError("cannot read '" + path + "': " + std::strerror(errno));
  try {
    return parsePresetFile(bytes);
  } catch (const PresetError& error) {
    // Parse messages are written to follow a name, so the path goes in front: "'a.fxp' is cut
    // short: ...".
    throw PresetError("'" + path + "' " + error.what());
  }
}

}  // namespace hostkit
