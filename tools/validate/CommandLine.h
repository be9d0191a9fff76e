#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ValidateOptions {
  std::string pluginPath;
  int strictness = 5;
  std::uint64_t seed = 0;
  bool seedGiven = false;
  double timeoutSeconds = 60.0;         // a check's longest time without progress
  double totalTimeoutSeconds = 600.0;   // a check's longest time, progress or not
  std::uint64_t memoryLimitBytes = std::uint64_t{4} << 30;  // each check's; 0: none
  std::vector<std::string> checks;  // empty: all of them
  bool robustnessCounts = false;    // --robustness: a failed robustness probe fails the run
  bool listChecks = false;
  bool showHelp = false;
  bool showVersion = false;
  // Hidden: the run of one check inside the child process that the validator starts for it.
  std::string runCheck;
  std::string resultFile;
};

// Reads the command line; throws ValidateError with a one-line reason.
ValidateOptions parseCommandLine(int argc, char** argv);

// "lumivane-validate 2.0.0", for --version.
std::string versionText();

// The --help text.
std::string usageText();
