#pragma once
#include <optional>
#include <string>
#include <vector>

#include "hostkit/PresetFile.h"
#include "tools/render/CommandLine.h"

class OutputFiles;
class PluginLibrary;
struct NamedFile;

// The bank and program files of a run: --bank and --preset, read whole before the plug-in is
// set up and checked against it before anything is loaded, and --save-preset and --save-bank,
// written through the run's outputs once the settings are made.
class PresetFiles {
 public:
  // Reads --bank and --preset; throws RenderError (exit code 1) for a file that cannot be read,
  // is damaged, or is a bank given to --preset or a program file given to --bank.
  explicit PresetFiles(const RenderOptions& options);

  // The files the run reads and the ones it writes, for OutputFiles.
  std::vector<NamedFile> sources() const;
  std::vector<NamedFile> outputs() const;

  // Throws RenderError (exit code 1) when a file does not fit the plug-in, and (exit code 2)
  // when --program-name is given to a plug-in without programs; nothing is loaded yet.
  void check(const PluginLibrary& plugin) const;
  void loadBank(const PluginLibrary& plugin) const;
  void loadPreset(const PluginLibrary& plugin) const;
  // Writes the files to their temporary places in `files`; throws RenderError when the plug-in
  // gives no state or a file cannot be written.
  void save(const PluginLibrary& plugin, const OutputFiles& files);
  // One line for each file loaded and saved, for the report.
  void report() const;

 private:
  const RenderOptions& options;
  std::optional<hostkit::PresetFile> bank, preset;
  std::vector<std::string> saved;  // what save() wrote, for the report
};
