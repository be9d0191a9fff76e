#pragma once
#include <string>
#include <vector>

class CheckContext;

// What a check holds a plug-in to. The contract is what every host keeps, and a failure there is
// a fault of the plug-in. The robustness probes play a host that breaks the contract (NaN
// parameters, null text buffers, absurd rates, processing after suspend, blocks longer than
// announced, fuzzed opcodes, indices out of range): they show how a plug-in copes, in a section of
// their own, and fail the run only when asked.
enum class CheckTier { contract, robustness };

// One check of the suite: its name on the command line and in the report, a line saying what it
// does, the function that runs it (Checks.h) and its tier.
struct CheckDefinition {
  const char* name;
  const char* summary;
  std::string (*run)(CheckContext& context);
  CheckTier tier = CheckTier::contract;
};

// Every check, in the order the suite runs them: loading first, the editor and state last.
const std::vector<CheckDefinition>& allChecks();
// The check of that name, or null.
const CheckDefinition* findCheck(const std::string& name);
