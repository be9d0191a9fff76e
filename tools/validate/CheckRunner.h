#pragma once
#include "tools/validate/CommandLine.h"

// The note a check's process leaves when an allocation is refused at its memory limit.
inline constexpr const char* kMemoryLimitNote = "an allocation was refused at the memory limit";

// Runs the one check that options.runCheck names, in this process: the child's side of the suite.
// Its verdict, steps and notes go to options.resultFile; answers the process's exit status (0 once
// the verdict is written, whatever it is).
int runCheckInThisProcess(const ValidateOptions& options);
