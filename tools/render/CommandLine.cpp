/*
 * Turns argc and argv into RenderOptions. readOptions walks the arguments with hostkit's
 * CommandLineArguments and sends each option name to a parser that checks its value. It takes
 * non-option arguments as the plug-in path and then the input path, and finally checks how the
 * options combine and derives saveOnly. Every mistake ends as a RenderError with status 2: either
 * thrown here by usageError, or thrown as an ArgumentError by the argument reader and converted in
 * parseCommandLine. versionText and usageText give the texts for --version and --help.
 */
#include "tools/render/CommandLine.h"

#include <cmath>
#include <cstdlib>

#include "hostkit/ArgumentError.h"
#include "hostkit/CommandLineArguments.h"
#include "tools/render/RenderError.h"

namespace {

// 1 << 20 is 1048576, the upper bound that --block accepts and that the help text states.
constexpr int kMaxBlockSize = 1 << 20;

// Status 2 marks a command-line mistake. Because the function is noreturn, callers can use it as a
// guard without writing a return after it.
[[noreturn]] void usageError(const std::string& message) { throw RenderError(message, 2); }

ParameterSetting parseParameter(const std::string& text) {
  // The split is at the first '=', and an '=' in first place, as in "=0.5", leaves no name and is
  // refused.
  std::size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0)
    usageError("--param needs NAME=VALUE or INDEX=VALUE, not '" + text + "'");
  std::string name = text.substr(0, equals);
  std::string number = text.substr(equals + 1);
  char* end = nullptr;
  // strtod must consume the whole value; e.g. "Gain=0.75" gives {"Gain", 0.75}, while "Gain=0.5x",
  // "Gain=1.5" and "a=b=c" are refused. The name is kept as text, whether it is a name or an
  // index.
  double value = std::strtod(number.c_str(), &end);
  // isfinite refuses "nan" and "inf", which strtod accepts.
  if (number.empty() || *end != '\0' || !std::isfinite(value) || value < 0.0 || value > 1.0)
    usageError("--param " + text + ": the value must be a number from 0 to 1");
  return {name, value};
}

SampleFormat parseFormat(const std::string& text) {
  std::optional<SampleFormat> format = sampleFormatNamed(text);
  // sampleFormatNamed gives no value for a name it does not know, and that becomes a usage error.
  if (!format) usageError("--format needs float, pcm16 or pcm24, not '" + text + "'");
  return *format;
}

double parseTailSeconds(const std::string& text) {
  char* end = nullptr;
  double seconds = std::strtod(text.c_str(), &end);
  // The range test is negated as a whole so that NaN, which fails every comparison, is refused
  // along with out-of-range values and trailing text.
  if (text.empty() || *end != '\0' || !(seconds >= 0.0 && seconds <= kMaxTailSeconds))
    usageError("--tail needs a number of seconds from 0 to " +
               std::to_string(static_cast<int>(kMaxTailSeconds)) + ", not '" + text + "'");
  return seconds;
}

std::string parseProgramName(const std::string& name) {
  // The length is counted in chars of the string, and a name of exactly kMaxProgramNameLength is
  // still accepted.
  if (name.size() > kMaxProgramNameLength)
    usageError("--program-name '" + name + "' has " + std::to_string(name.size()) +
               " characters; a program name has at most " +
               std::to_string(kMaxProgramNameLength));
  return name;
}

// A file name that is no forgotten one: neither empty nor an option.
std::string takeFileName(hostkit::CommandLineArguments& arguments, const std::string& option) {
  std::string path = arguments.takeValue();
  if (path.empty()) usageError(option + " needs a file name");
  // The size test lets "-" alone through as a file name, while "-x" or "--bank" in that place is
  // taken as a forgotten name.
  if (path.size() > 1 && path[0] == '-')
    usageError(option + " needs a file name, not the option '" + path + "'");
  return path;
}

// The options and files of the command line; the kit's reading functions throw ArgumentError.
RenderOptions readOptions(int argc, char** argv) {
  RenderOptions options;
  std::vector<std::string> positional;
  bool outputGiven = false;
  hostkit::CommandLineArguments arguments(argc, argv);
  while (arguments.next()) {
    const std::string& name = arguments.name();
    if (name == "-h" || name == "--help") {
      options.showHelp = true;
    } else if (name == "--version") {
      arguments.takeNoValue();
      options.showVersion = true;
    } else if (name == "-o" || name == "--output") {
      // Whether -o appeared is recorded apart from outputPath, because the --info check and
      // asksForAudio ask only whether the option was given.
      outputGiven = true;
      options.outputPath = arguments.takeValue();
      if (options.outputPath.empty()) usageError("--output needs a file name");
    } else if (name == "--block") {
      // takeWholeNumber enforces the 1 to kMaxBlockSize range, and its ArgumentError becomes a
      // status-2 error in parseCommandLine.
      options.blockSize = static_cast<int>(arguments.takeWholeNumber(1, kMaxBlockSize));
    } else if (name == "--double" || name == "--info" || name == "--quiet" || name == "--force") {
      arguments.takeNoValue();
      (name == "--double" ? options.doublePrecision
       : name == "--info" ? options.showInfo
       : name == "--force" ? options.force
                          : options.quiet) = true;
    } else if (name == "--program") {
      // Only the range 0 to 1048576 is checked here, not whether the plug-in has that program.
      options.program = static_cast<int>(arguments.takeWholeNumber(0, 1 << 20));
    } else if (name == "--program-name") {
      options.programName = parseProgramName(arguments.takeValue());
    } else if (name == "--bank" || name == "--preset" || name == "--save-bank" ||
               name == "--save-preset") {
      (name == "--bank"          ? options.bankPath
       : name == "--preset"      ? options.presetPath
       : name == "--save-bank"   ? options.saveBankPath
                                 : options.savePresetPath) = takeFileName(arguments, name);
    } else if (name == "--param") {
      // --param may repeat, and each setting is appended in the order given.
      options.parameters.push_back(parseParameter(arguments.takeValue()));
    } else if (name == "--format") {
      options.format = parseFormat(arguments.takeValue());
    } else if (name == "--tail") {
      options.tailSeconds = parseTailSeconds(arguments.takeValue());
    } else if (name == "--editor-png" || name == "--script" || name == "--commands") {
      std::string text = arguments.takeValue();
      // An empty value is refused for all three options.
      if (text.empty()) usageError(name + " needs a value");
      // An option where the file name belongs means the name was forgotten ("-" alone is
      // standard input for --script).
      if (name != "--commands" && text.size() > 1 && text[0] == '-')
        usageError(name + " needs a file name, not the option '" + text + "'");
      (name == "--editor-png" ? options.editorPngPath
       : name == "--script"   ? options.scriptPath
                              : options.scriptCommands) = text;
    } else if (arguments.isOption()) {
      // A dash argument that matched no known name is reported as it was typed.
      usageError("unknown option '" + arguments.argument() + "' (see --help)");
    } else {
      // Any other argument counts as a file name, in order: the plug-in, then the input.
      positional.push_back(arguments.argument());
    }
  }
  // --help and --version return before the file checks, so they work without a plug-in path.
  if (options.showHelp || options.showVersion) return options;
  if (positional.empty()) usageError("no plug-in library given (see --help)");
  // E.g. "plug.so in.wav extra.wav" is refused, naming extra.wav.
  if (positional.size() > 2) usageError("too many files: '" + positional[2] + "' (see --help)");
  options.pluginPath = positional[0];
  if (positional.size() == 2) options.inputPath = positional[1];
  // --info writes no audio, so an input file or an explicit --output with it is a mistake.
  if (options.showInfo && positional.size() == 2)
    usageError("--info renders nothing, so it takes no input file ('" + positional[1] + "')");
  if (options.showInfo && outputGiven) usageError("--info renders nothing, so it takes no --output");
  const bool saves = !options.savePresetPath.empty() || !options.saveBankPath.empty();
  const bool asksForAudio = !options.inputPath.empty() || outputGiven ||
                            !options.editorPngPath.empty() || !options.scriptPath.empty() ||
                            !options.scriptCommands.empty();
  // E.g. "--save-bank out.fxb plug.so" sets saveOnly, while adding in.wav or a script clears it.
  options.saveOnly = saves && !asksForAudio;
  return options;
}

}  // namespace

RenderOptions parseCommandLine(int argc, char** argv) {
  try {
    // A RenderError from usageError passes through unchanged; only the kit's ArgumentError is
    // caught and rethrown as a status-2 error.
    return readOptions(argc, argv);
  } catch (const hostkit::ArgumentError& error) {
    // usageError never returns, so control cannot fall off the end of the function after the
    // catch.
    usageError(error.what());
  }
}

// LUMIVANE_VERSION must be a string-literal macro defined at build time; it is appended to the
// tool name.
std::string versionText() { return std::string("lumivane-render ") + LUMIVANE_VERSION; }

std::string usageText() {
  // The raw string keeps the help's line breaks and quotes without escapes; its --block range
  // matches kMaxBlockSize.
  return R"(Usage: lumivane-render [options] PLUGIN.so [INPUT.wav]
       lumivane-render --info [--program N] [--param NAME=VALUE...] PLUGIN.so
       lumivane-render [--bank IN.fxb] [--program N] [--program-name TEXT] [--param ...]
                       --save-bank OUT.fxb PLUGIN.so

Renders audio through a VST 2.4 plug-in library, loaded as a host loads it, at the input's sample
rate. A mono input feeds every input of the plug-in; an input of several channels feeds channel i
to the plug-in's input i, and the plug-in's inputs beyond the file's channels get silence (a file
with more channels than the plug-in has inputs is refused). Every output of the plug-in is written,
one channel each, to a WAV file. Without an input file a built-in demo signal of about six seconds
is rendered (mono plucked tones, clicks and a sweep at 44100 Hz).

Afterwards it prints the peak level of each output channel and the correlation of the first two
over the whole file, both measured by this host from the rendered audio, and the automation calls
the plug-in made to the host.

Options:
  -o, --output FILE     where to write the result (default lumivane-out.wav)
  --format FORMAT       how the output stores samples: float (32-bit float, the default; levels
                        above full scale are kept), pcm16 or pcm24 (16- or 24-bit integers;
                        levels beyond full scale are clipped, with a warning)
  --tail SECONDS        silence rendered after the input, so that delays and reverbs ring out:
                        0 to 3600 seconds (default: the tail the plug-in reports, else none)
  --block N             samples per processing call, 1 to 1048576 (default 512)
  --double              use processDoubleReplacing (64-bit samples) instead of processReplacing
  --bank FILE.fxb       load a bank file (.fxb) into the plug-in's programs, from program 0;
                        a bank that records its current program makes that one current
  --program N           switch to program N before rendering (after --bank)
  --preset FILE.fxp     load a program file (.fxp) into the current program (after --program)
  --program-name TEXT   rename the current program (after --preset): at most 23 characters
  --param NAME=VALUE    set a parameter, after all of the above, by the plug-in's own name for it
  --param INDEX=VALUE   (case does not matter) or by its index from 0; VALUE is the normalised
                        value from 0 to 1 that hosts send, not the displayed text (Lumivane's
                        Expression=0.75 shows as 75). Repeatable.
  --force               load a bank or program file made for another plug-in (whose unique ID
                        differs); its counts of programs and parameters must still fit
  --save-preset FILE.fxp  write the current program as a program file, and
  --save-bank FILE.fxb  every program as a bank file, when the settings are made and any render
                        and editor script have run. Plug-ins that keep their programs in a chunk
                        are saved as that chunk ('FPCh', 'FBCh'); others as names and parameter
                        values ('FxCk', 'FxBk'). Without an input file, --output, --editor-png or
                        a script, the tool only saves: it renders nothing.
  --info                print the plug-in's identity, category, channels, flags, parameters
                        (with the files, --program and --param applied) and programs, with the
                        current one marked, and render nothing (--save-preset and --save-bank
                        still save)
  --quiet               print nothing but errors: no report, no warnings, no progress bar
  --editor-png FILE     when the input ends, save the plug-in's editor as a PNG picture: opened
                        in a headless window before the first block, it shows the input's last
                        block's meters and goniometer trace and the parameter values (Lumivane
                        only); the tail is rendered after it
  --script FILE         when the input ends, drive the editor with the commands in FILE ('-':
                        standard input), one per line: press X Y [shift|control|alt|right|middle...],
                        drag X1 Y1 X2 Y2 [...], wheel X Y N, key NAME [shift|control|alt...],
                        type TEXT, idle N, shot FILE; '#' starts a comment line
  --commands TEXT       the same commands given inline, separated by ';'
  --version             print the version and exit
  -h, --help            show this text

Outputs never overwrite the plug-in, the input, the script, a bank or program file loaded, or
each other. Each is written beside its place under a temporary name and moved into place only
when the whole run has succeeded, so a run that fails leaves existing files as they were. Input
files must have a sample rate from 8000 to 768000 Hz; a WAV file cut short is rendered as far as
it goes, with a warning. On a terminal a progress bar shows how far the render has got.

A bank or program file is read whole and checked against the plug-in before anything is loaded:
one that is cut short or damaged, made for another plug-in (without --force), or made for other
numbers of parameters or programs is refused, and the plug-in is left as it was.

Exit status:
  0  the outputs were written (with --info: the plug-in was described; --version, --help: shown)
  1  the run failed: a file that cannot be read or written, a plug-in that cannot be loaded or
     cannot do what was asked (--double, --editor-png), a plug-in without outputs, an input at an
     unusable sample rate or with more channels than the plug-in has inputs, a bank or program
     file that is damaged or does not fit the plug-in
  2  a mistake on the command line: an unknown option, a missing or malformed value, a parameter
     name or index or a program number the plug-in does not have, a program name too long, a
     script line that cannot be read, an output that names the plug-in, the input, the script, a
     file loaded or another output
)";
}
