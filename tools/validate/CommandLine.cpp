/*
 * Reads the validator's command line into ValidateOptions. readOptions walks the arguments with
 * the host kit's reader, sets one field per recognised option, collects the rest as positional
 * arguments, and then checks how they combine. parseCommandLine rethrows the kit's ArgumentError
 * as ValidateError, so callers catch a single type. The version and help texts are also here.
 */
#include "tools/validate/CommandLine.h"

#include <cstdint>

#include "hostkit/ArgumentError.h"
#include "hostkit/CommandLineArguments.h"
#include "tools/validate/CheckList.h"
#include "tools/validate/ValidateError.h"

namespace {

// Returns the name unchanged once findCheck knows it. The message starts with the option, so a bad
// --check and a bad --run-check are told apart.
std::string checkName(const std::string& option, const std::string& name) {
  if (!findCheck(name))
    throw ValidateError(option + ": no check is named '" + name + "' (see --list)");
  return name;
}

// The options and the file of the command line; the kit's reading functions throw ArgumentError.
ValidateOptions readOptions(int argc, char** argv) {
  ValidateOptions options;
  std::vector<std::string> positional;
  hostkit::CommandLineArguments arguments(argc, argv);
  // Each pass handles one argument. A value-taking option consumes its value inside the branch, so
  // that value is never seen again as a positional argument.
  while (arguments.next()) {
    const std::string& name = arguments.name();
    if (name == "-h" || name == "--help") {
      arguments.takeNoValue();
      options.showHelp = true;
    } else if (name == "--version") {
      arguments.takeNoValue();
      options.showVersion = true;
    } else if (name == "--list") {
      arguments.takeNoValue();
      options.listChecks = true;
    } else if (name == "--strictness") {
      // The reader bounds the value to 1 through 10, so the narrowing cast cannot lose anything.
      options.strictness = static_cast<int>(arguments.takeWholeNumber(1, 10));
    } else if (name == "--seed") {
      // Any 64-bit value is allowed, 0 included. seedGiven is what tells an explicit --seed 0
      // apart from the default.
      options.seed = arguments.takeWholeNumber(0, UINT64_MAX);
      options.seedGiven = true;
    } else if (name == "--timeout") {
      // Whole seconds on the command line, stored as double to match the field's type.
      options.timeoutSeconds = static_cast<double>(arguments.takeWholeNumber(1, 86400));
    } else if (name == "--total-timeout") {
      options.totalTimeoutSeconds = static_cast<double>(arguments.takeWholeNumber(1, 864000));
    } else if (name == "--memory-limit") {
      // Gibibytes become bytes by shifting 30 bits: 4 gives 4294967296, and the largest, 1024,
      // gives 2^40, which fits easily in 64 bits. 0 stays 0, meaning no limit.
      options.memoryLimitBytes = arguments.takeWholeNumber(0, 1024) << 30;
    } else if (name == "--robustness") {
      arguments.takeNoValue();
      options.robustnessCounts = true;
    } else if (name == "--check") {
      // Repeatable: each use appends a name, and a name given twice is kept twice.
      options.checks.push_back(checkName(name, arguments.takeValue()));
    } else if (name == "--run-check") {
      // Given more than once, the last name wins.
      options.runCheck = checkName(name, arguments.takeValue());
    } else if (name == "--result-file") {
      options.resultFile = arguments.takeValue();
    } else if (arguments.isOption()) {
      throw ValidateError("unknown option '" + arguments.argument() + "' (see --help)");
    } else {
      positional.push_back(arguments.argument());
    }
  }
  // Help, version and list return before the plug-in checks, so they work without a plug-in path;
  // any plug-in given alongside them is ignored.
  if (options.showHelp || options.showVersion || options.listChecks) return options;
  if (positional.empty()) throw ValidateError("no plug-in library given (see --help)");
  // Only the second extra argument is named, even when there are more.
  if (positional.size() > 1)
    throw ValidateError("one plug-in library at a time, not also '" + positional[1] + "'");
  // The child process writes its verdict to the result file, so --run-check without one has
  // nowhere to report.
  if (!options.runCheck.empty() && options.resultFile.empty())
    throw ValidateError("--run-check needs --result-file");
  options.pluginPath = positional[0];
  return options;
}

}  // namespace

ValidateOptions parseCommandLine(int argc, char** argv) {
  try {
    // Help and usage errors from the kit surface as ValidateError with the kit's own one-line
    // text.
    return readOptions(argc, argv);
  } catch (const hostkit::ArgumentError& error) {
    throw ValidateError(error.what());
  }
}

// LUMIVANE_VERSION is a string macro, concatenated after the program name.
std::string versionText() { return std::string("lumivane-validate ") + LUMIVANE_VERSION; }

std::string usageText() {
  // A raw string, so the text below is printed exactly as laid out, including its line breaks and
  // indentation.
  return R"(Usage: lumivane-validate [options] PLUGIN

Loads a VST 2.4 plug-in library as a host does (its entry point VSTPluginMain or main, and the
effect record it returns) and runs a suite of checks on it: open and close cycles, every sample
rate hosts offer and absurd ones, block sizes from 1 to 65536 frames and blocks longer than
announced, processing before resume and after suspend, parameters swept and set to NaN, infinities,
out-of-range and subnormal values while audio runs on another thread, program switches during
processing, every dispatcher opcode from 0 to 127 with random arguments and with valid and null
pointers, the texts it writes, editor cycles with and without audio, and a saved and loaded
project state, also written as a bank file (.fxb) and loaded from it. Every output block is checked for unwritten samples, NaN, infinities, subnormal
numbers and writes past its end.

The checks come in two tiers. The contract is what every host keeps: a failure there is a fault of
the plug-in, and fails the run. The robustness probes play a host that breaks the contract (NaN,
infinite and out-of-range parameters, null text buffers, absurd sample rates, processing after
suspend, blocks longer than announced, fuzzed opcodes, indices the plug-in does not have); they are
reported in a section of their own and fail the run only with --robustness or from strictness 8.

Each check runs in a process of its own, so a plug-in that crashes or hangs fails that check (the
report names the signal, the exception or the time limit and the step it was at) and the suite
goes on. The report has one line per check and a summary.

Options:
  --strictness N   1 to 10 (default 5): scales the number of cycles, rounds and calls (100 open
                   and close cycles at 5); from 8 on, a failed robustness probe fails the run
  --robustness     a failed robustness probe fails the run (at any strictness)
  --seed N         the seed of every random choice (default: a new one, shown in the report); the
                   same seed, strictness and check repeat a run exactly
  --check NAME     run only this check (repeatable; --list shows the names)
  --timeout S      seconds a check may go without progress before it counts as hung (default
                   60): each step of a check is progress, so a slow check that moves on is no
                   hung one
  --total-timeout S  seconds a check may run in all, progress or not (default 600)
  --memory-limit G   gibibytes of memory each check's process may have (default 4; 0 for no
                   limit); an allocation beyond it fails, and so does the check, saying so
  --list           list the checks and exit
  --version        print the version and exit
  -h, --help       show this text

The editor checks open the editor as a host does, in a top-level window of the validator's own
with effEditIdle sent every 20 ms: a USER32 window on Windows, with its messages pumped; on Linux
an X11 window on the display that DISPLAY names. Without a display they reach the editor through
the headless table that Lumivane libraries export, and other plug-ins skip them.

Exit status:
  0  every check of the contract passed or was skipped (and, where they count, every probe);
     or --list, --version or --help was shown
  1  a check failed
  2  a mistake on the command line, or a plug-in file that does not exist
)";
}
