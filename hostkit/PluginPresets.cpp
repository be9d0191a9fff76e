/*
 * Moves programs between a plug-in and PresetFile values. takeProgram and takeBank check the
 * plug-in's declared counts and fill a header from its record. They then copy either its chunk or
 * each program's name and parameter values; taking a bank switches through every program and then
 * makes the recorded one current again. loadPreset runs checkPresetFits before it touches the
 * plug-in, so a file that fails a check changes nothing. It then writes the chunk, or names and
 * values, back one program at a time.
 */
#include "hostkit/PluginPresets.h"

#include <algorithm>
#include <optional>
#include <string>

#include "hostkit/IdentifierText.h"
#include "hostkit/PluginEffect.h"
#include "hostkit/PresetError.h"

namespace hostkit {
namespace {

// The count followed by the noun, with an s unless the count is one: 1 gives "1 parameter", 0
// gives "0 parameters".
std::string counted(VstInt32 count, const std::string& what) {
  return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

// The programs a bank of the plug-in holds: a plug-in without programs has its current values.
VstInt32 bankPrograms(const AEffect& record) { return std::max(record.numPrograms, 1); }

// Bounds both counts before the loops below use numParams and numPrograms as lengths; a negative
// count is refused as well as one that is too large.
void checkCounts(const AEffect& record) {
  if (record.numParams < 0 || record.numParams > kMostPresetEntries || record.numPrograms < 0 ||
      record.numPrograms > kMostPresetEntries)
    throw PresetError("the plug-in declares " + counted(record.numParams, "parameter") + " and " +
                      counted(record.numPrograms, "program") + "; a file holds 0 to " +
                      std::to_string(kMostPresetEntries) + " of each");
}

// ofProgram true asks for the current program's chunk, false for the whole bank's; an empty
// optional becomes a PresetError, with the size limit shifted right by 20 to show it in MiB.
std::vector<unsigned char> chunkOf(const PluginEffect& effect, bool ofProgram) {
  std::optional<std::vector<unsigned char>> chunk = effect.chunk(ofProgram);
  if (!chunk)
    throw PresetError(std::string("the plug-in gives no usable ") +
                      (ofProgram ? "program" : "bank") + " chunk: effGetChunk answers a size " +
                      "below 0, above " + std::to_string(PluginEffect::kMaxChunkBytes >> 20) +
                      " MiB, or without data");
  return *chunk;
}

// Reads the name and values of whichever program is current, so callers make a program current
// first when they want another one.
PresetFile::Program currentProgram(const PluginEffect& effect) {
  PresetFile::Program program{effect.programName(), {}};
  for (VstInt32 i = 0; i < effect.record()->numParams; ++i)
    program.values.push_back(effect.parameter(i));
  return program;
}

// The header fields shared by every path. Banks are always made as format version 2 so that they
// record the current program; program files are version 1. Both counts come from the record, and
// the writer uses them only for the chunk forms.
PresetFile fileFor(const AEffect& record, PresetFile::Kind kind) {
  PresetFile file;
  file.kind = kind;
  file.formatVersion = kind == PresetFile::Kind::bank ? 2 : 1;
  file.uniqueId = record.uniqueID;
  file.pluginVersion = record.version;
  file.parameterCount = record.numParams;
  file.programCount = record.numPrograms;
  return file;
}

void checkParameters(const AEffect& record, const PresetFile::Program& program,
                     const std::string& which) {
  auto values = static_cast<VstInt32>(program.values.size());
  // The file must hold exactly numParams values; `which` names the program in a bank, for example
  // " in program 3", and is empty for a program file.
  if (values != record.numParams)
    throw PresetError("holds values for " + counted(values, "parameter") + which +
                      ", but the plug-in has " + counted(record.numParams, "parameter"));
}

void checkProgramList(const AEffect& record, const PresetFile& file) {
  if (file.kind == PresetFile::Kind::program) {
    checkParameters(record, file.programs.at(0), "");
    return;
  }
  for (std::size_t i = 0; i < file.programs.size(); ++i)
    checkParameters(record, file.programs[i], " in program " + std::to_string(i));
  // A version 1 bank records no current program, so only version 2 is range-checked, and only when
  // the plug-in has programs to choose from.
  if (file.formatVersion == 2 && record.numPrograms > 0 &&
      (file.currentProgram < 0 || file.currentProgram >= record.numPrograms))
    throw PresetError("records program " + std::to_string(file.currentProgram) +
                      " as the current one, but the plug-in has programs 0 to " +
                      std::to_string(record.numPrograms - 1));
}

void setValues(const PluginEffect& effect, const std::vector<float>& values) {
  for (std::size_t i = 0; i < values.size(); ++i)
    effect.setParameter(static_cast<VstInt32>(i), values[i]);
}

// A plug-in without programs takes only the first program's values, which matches takeBank's
// one-program bank for such a plug-in. Otherwise each program in the file is chosen in turn from 0
// and given its name and values; programs past the file's count are left as they were.
void loadBankPrograms(const PluginEffect& effect, const PresetFile& file) {
  const AEffect& record = *effect.record();
  if (record.numPrograms == 0) {
    if (!file.programs.empty()) setValues(effect, file.programs[0].values);
    return;
  }
  const VstInt32 original = effect.program();
  for (std::size_t i = 0; i < file.programs.size(); ++i) {
    effect.setProgram(static_cast<VstInt32>(i));
    effect.setProgramName(file.programs[i].name);
    setValues(effect, file.programs[i].values);
  }
  // The switching left the last loaded program current. For example, a version 1 bank of 4 loaded
  // while program 2 was current makes 2 current again; a version 2 bank makes its recorded program
  // current.
  effect.setProgram(file.formatVersion == 2 ? file.currentProgram : original);
}

}  // namespace

PresetFile takeProgram(const PluginEffect& effect) {
  const AEffect& record = *effect.record();
  checkCounts(record);
  PresetFile file = fileFor(record, PresetFile::Kind::program);
  // A chunk program file still keeps the program's name, which the writer puts before the chunk;
  // its values list stays empty.
  if (effect.keepsChunks()) {
    file.opaque = true;
    file.chunk = chunkOf(effect, true);
    file.programs.push_back({effect.programName(), {}});
  } else {
    file.programs.push_back(currentProgram(effect));
  }
  return file;
}

PresetFile takeBank(const PluginEffect& effect) {
  const AEffect& record = *effect.record();
  checkCounts(record);
  PresetFile file = fileFor(record, PresetFile::Kind::bank);
  // Read before the loop below switches programs so that the same program can be chosen again at
  // the end; a plug-in without programs records 0.
  file.currentProgram = record.numPrograms > 0 ? effect.program() : 0;
  if (effect.keepsChunks()) {
    file.opaque = true;
    file.chunk = chunkOf(effect, false);
    return file;
  }
  if (record.numPrograms == 0) {
    file.programs.push_back(currentProgram(effect));
    return file;
  }
  // Each program is made current in turn, because currentProgram reads the values of whichever
  // program is current.
  for (VstInt32 program = 0; program < record.numPrograms; ++program) {
    effect.setProgram(program);
    file.programs.push_back(currentProgram(effect));
  }
  effect.setProgram(file.currentProgram);
  return file;
}

void checkPresetFits(const PluginEffect& effect, const PresetFile& file, bool force) {
  const AEffect& record = *effect.record();
  // force only skips this check; the true flag marks the error as otherPlugin so that a caller can
  // offer that choice to its user.
  if (file.uniqueId != record.uniqueID && !force)
    throw PresetError("was made for another plug-in: its unique ID is " +
                          identifierText(file.uniqueId) + ", this plug-in's is " +
                          identifierText(record.uniqueID),
                      true);
  if (file.kind == PresetFile::Kind::bank) {
    // A chunk bank has no program list, so the count from its header is compared instead. Through
    // bankPrograms, a plug-in with 0 programs allows a bank of 1 and one with 8 allows 8.
    VstInt32 programs =
        file.opaque ? file.programCount : static_cast<VstInt32>(file.programs.size());
    if (programs > bankPrograms(record))
      throw PresetError("holds " + counted(programs, "program") + ", but the plug-in has " +
                        (record.numPrograms == 0 ? "none (its current values take one)"
                                                 : std::to_string(record.numPrograms)));
  }
  // A chunk file's programs carry no values, so only name-and-value files go on to the per-program
  // parameter checks.
  if (file.opaque && !effect.keepsChunks())
    throw PresetError(
        "holds the state of a plug-in that keeps its programs in a chunk, which "
        "this plug-in does not take");
  if (!file.opaque) checkProgramList(record, file);
}

void loadPreset(const PluginEffect& effect, const PresetFile& file, bool force) {
  checkPresetFits(effect, file, force);
  const bool program = file.kind == PresetFile::Kind::program;
  if (file.opaque) {
    // The chunk is passed to the plug-in unchanged; `program` picks index 1 for a program file and
    // 0 for a bank.
    effect.setChunk(file.chunk, program);
  } else if (program) {
    // A plug-in without programs has no program name to set, so only its values are loaded.
    if (effect.record()->numPrograms > 0) effect.setProgramName(file.programs[0].name);
    setValues(effect, file.programs[0].values);
  } else {
    loadBankPrograms(effect, file);
  }
}

}  // namespace hostkit
