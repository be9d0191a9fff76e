/*
 * Reads the --bank and --preset files when the object is built, checks them against the plug-in,
 * and loads them when asked. It writes --save-preset and --save-bank through the temporary paths
 * of OutputFiles and keeps one line per file for the report. Errors from the preset code are
 * turned into RenderError, and their messages name the path and the option involved. The caller is
 * expected to call check before loadBank and loadPreset, and save before report, so that the
 * report lists what was written.
 */
#include "tools/render/PresetFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "hostkit/PluginPresets.h"
#include "hostkit/PresetError.h"
#include "hostkit/PresetFormat.h"
#include "tools/render/OutputFiles.h"
#include "tools/render/PluginLibrary.h"
#include "tools/render/RenderError.h"

namespace {

using hostkit::PresetFile;

std::string counted(std::size_t count, const std::string& what) {
  return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

// An empty path means the option was not given, and gives nullopt. A file of the wrong kind is
// refused with a message naming the option that would load it.
std::optional<PresetFile> readFile(const std::string& path, PresetFile::Kind kind) {
  if (path.empty()) return std::nullopt;
  try {
    PresetFile file = hostkit::readPresetFile(path);
    if (file.kind != kind)
      throw RenderError(kind == PresetFile::Kind::bank
                            ? "--bank: '" + path + "' is a program file; --preset loads it"
                            : "--preset: '" + path + "' is a bank file; --bank loads it");
    return file;
  } catch (const hostkit::PresetError& error) {
    // The preset code's own message is kept unchanged; only the exception type is changed so that
    // main can handle it.
    throw RenderError(error.what());
  }
}

// When the error says the file belongs to another plug-in, the message adds that --force overrides
// the check.
void checkFits(const PluginLibrary& plugin, const std::optional<PresetFile>& file,
               const std::string& path, bool force) {
  if (!file) return;
  try {
    hostkit::checkPresetFits(plugin.kit(), *file, force);
  } catch (const hostkit::PresetError& error) {
    throw RenderError("'" + path + "' " + error.what() +
                      (error.otherPlugin ? " (--force loads it all the same)" : ""));
  }
}

// path is where the bytes go, such as a temporary file, while shownPath is the name the user gave,
// used in the message. Success needs the file to open, every byte to be written and fclose to
// succeed.
void writeBytes(const std::string& path, const std::string& shownPath,
                const std::vector<unsigned char>& bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  bool written = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // fclose runs whenever the file opened, even after a short write, so the handle is always
  // closed. written keeps any earlier failure.
  written = out && std::fclose(out) == 0 && written;
  if (!written) throw RenderError("cannot write '" + shownPath + "': " + std::strerror(errno));
}

// "16 programs, current program 3" or "the plug-in's chunk of 5120 bytes".
std::string contents(const PresetFile& file) {
  // An opaque file is described by the size of its chunk alone, because its contents belong to the
  // plug-in.
  if (file.opaque) return "the plug-in's chunk of " + counted(file.chunk.size(), "byte");
  // A program file holds a single program, so index 0 is its name and its value count.
  if (file.kind == PresetFile::Kind::program)
    return "program '" + file.programs[0].name + "', " +
           counted(file.programs[0].values.size(), "parameter value");
  // The current program is mentioned only for files of format version 2; other banks give just the
  // program count.
  return counted(file.programs.size(), "program") +
         (file.formatVersion == 2 ? ", current program " + std::to_string(file.currentProgram)
                                  : "");
}

}  // namespace

// Both files are read here, before the plug-in is set up, so that a damaged or wrong-kind file
// stops the run before any loading.
PresetFiles::PresetFiles(const RenderOptions& options)
    : options(options),
      bank(readFile(options.bankPath, PresetFile::Kind::bank)),
      preset(readFile(options.presetPath, PresetFile::Kind::program)) {}

std::vector<NamedFile> PresetFiles::sources() const {
  std::vector<NamedFile> files;
  // Each file gets a role for OutputFiles' messages; neither has an origin, and neither is a
  // picture.
  if (bank) files.push_back({options.bankPath, "the bank file", "", false});
  if (preset) files.push_back({options.presetPath, "the program file", "", false});
  return files;
}

std::vector<NamedFile> PresetFiles::outputs() const {
  std::vector<NamedFile> files;
  if (!options.savePresetPath.empty())
    files.push_back({options.savePresetPath, "the program file to save", "", false});
  if (!options.saveBankPath.empty())
    files.push_back({options.saveBankPath, "the bank file to save", "", false});
  return files;
}

// Both files are checked before anything is loaded. A --program-name given to a plug-in with no
// programs is a command-line mistake, hence exit code 2.
void PresetFiles::check(const PluginLibrary& plugin) const {
  checkFits(plugin, bank, options.bankPath, options.force);
  checkFits(plugin, preset, options.presetPath, options.force);
  if (options.programName && plugin.effect()->numPrograms <= 0)
    throw RenderError("--program-name: the plug-in has no programs to name", 2);
}

void PresetFiles::loadBank(const PluginLibrary& plugin) const {
  // Kept apart from loadPreset so that the caller decides the order in which bank and program are
  // applied.
  if (bank) hostkit::loadPreset(plugin.kit(), *bank, options.force);
}

void PresetFiles::loadPreset(const PluginLibrary& plugin) const {
  if (preset) hostkit::loadPreset(plugin.kit(), *preset, options.force);
}

// The program file is written before the bank. Each file goes to the temporary path that
// OutputFiles returns, so nothing replaces the user's file until commit. A RenderError from
// writeBytes passes through unchanged.
void PresetFiles::save(const PluginLibrary& plugin, const OutputFiles& files) {
  try {
    if (!options.savePresetPath.empty()) {
      PresetFile file = hostkit::takeProgram(plugin.kit());
      writeBytes(files.writePath(options.savePresetPath), options.savePresetPath,
                 hostkit::serialisePresetFile(file));
      // Recorded only after the write has succeeded, so the report never lists a file that failed.
      saved.push_back("Wrote the program file '" + options.savePresetPath + "' (" + contents(file) +
                      ")");
    }
    if (!options.saveBankPath.empty()) {
      PresetFile file = hostkit::takeBank(plugin.kit());
      writeBytes(files.writePath(options.saveBankPath), options.saveBankPath,
                 hostkit::serialisePresetFile(file));
      saved.push_back("Wrote the bank file '" + options.saveBankPath + "' (" + contents(file) +
                      ")");
    }
  } catch (const hostkit::PresetError& error) {
    throw RenderError("cannot save the plug-in's programs: " + std::string(error.what()));
  }
}

void PresetFiles::report() const {
  if (bank)
    std::printf("Loaded the bank file '%s' (%s)\n", options.bankPath.c_str(),
                contents(*bank).c_str());
  if (preset)
    std::printf("Loaded the program file '%s' (%s)\n", options.presetPath.c_str(),
                contents(*preset).c_str());
  // Saved files are listed after the loaded ones, in the order save wrote them.
  for (const std::string& line : saved) std::printf("%s\n", line.c_str());
}
