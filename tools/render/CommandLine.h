#pragma once
#include <optional>
#include <string>
#include <vector>

#include "host/VstInterface.h"
#include "tools/render/SampleFormat.h"

// The longest tail a run renders after its input, in seconds: enough for any reverb to ring out.
constexpr double kMaxTailSeconds = 3600.0;

struct ParameterSetting {
  std::string parameter;  // the plug-in's name for it, or its index in decimal digits
  double value;           // 0..1, as the host sends it
};

struct RenderOptions {
  std::string pluginPath;
  std::string inputPath;  // empty: the built-in demo signal
  std::string outputPath = "lumivane-out.wav";
  int blockSize = 512;
  bool doublePrecision = false;
  int program = -1;  // -1: leave the plug-in's current program
  std::string bankPath;                    // --bank: a bank file loaded before --program
  std::string presetPath;                  // --preset: a program file loaded after --program
  std::optional<std::string> programName;  // --program-name: renames the current program
  bool force = false;                      // load files made for another plug-in
  std::string savePresetPath;              // --save-preset: the current program, written last
  std::string saveBankPath;                // --save-bank: every program, written last
  bool saveOnly = false;  // files to save and nothing that asks for audio: no render
  std::vector<ParameterSetting> parameters;
  SampleFormat format = SampleFormat::float32;
  std::optional<double> tailSeconds;  // empty: the tail the plug-in reports
  bool showInfo = false;              // print what the plug-in says about itself instead
  bool quiet = false;                 // print nothing but errors
  std::string editorPngPath;          // empty: no editor picture
  std::string scriptPath;             // editor commands from a file ("-": standard input)
  std::string scriptCommands;         // editor commands separated by ';'
  bool showHelp = false;
  bool showVersion = false;
};

// The longest program name --program-name takes: the 23 characters and terminator that hosts
// give a program name (kVstMaxProgNameLen), which Lumivane keeps.
constexpr std::size_t kMaxProgramNameLength = kVstMaxProgNameLen - 1;

// Reads the command line; throws RenderError (exit code 2) with a one-line reason.
RenderOptions parseCommandLine(int argc, char** argv);

// "lumivane-render 2.0.0", for --version.
std::string versionText();

// The --help text.
std::string usageText();
