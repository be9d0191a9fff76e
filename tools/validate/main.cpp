// lumivane-validate: runs a suite of host checks on any VST 2.4 plug-in library.
#include <cstdio>

#include "tools/validate/CheckList.h"
#include "tools/validate/CheckRunner.h"
#include "tools/validate/CommandLine.h"
#include "tools/validate/SuiteRunner.h"
#include "tools/validate/ValidateError.h"

namespace {

// Prints each check's name padded to 32 columns, then its summary.
void listChecks() {
  for (const CheckDefinition& check : allChecks())
    std::printf("%-32s %s\n", check.name, check.summary);
}

}  // namespace

// Help is tested before version and before the list, so it wins when several are given. The exit
// code is 0 for these, 2 for a ValidateError, and otherwise whatever the run returns.
int main(int argc, char** argv) {
  try {
    ValidateOptions options = parseCommandLine(argc, argv);
    if (options.showHelp) {
      std::fputs(usageText().c_str(), stdout);
      return 0;
    }
    if (options.showVersion) {
      std::printf("%s\n", versionText().c_str());
      return 0;
    }
    if (options.listChecks) {
      listChecks();
      return 0;
    }
    // A named check runs in this process; without one, the suite runs.
    if (!options.runCheck.empty()) return runCheckInThisProcess(options);
    return runSuite(options);
  } catch (const ValidateError& error) {
    std::fprintf(stderr, "lumivane-validate: %s\n", error.what());
    return 2;
  }
}
