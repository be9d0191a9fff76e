/*
 * Builds the suite's table of checks and looks checks up in it by name. allChecks builds a
 * function-local static vector on its first call and returns that same vector on every call.
 * findCheck walks it for an exact match. The pointers it returns point into that static vector, so
 * they stay valid for the rest of the program.
 */
#include "tools/validate/CheckList.h"

#include "tools/validate/Checks.h"

const std::vector<CheckDefinition>& allChecks() {
  // Entries that give no fourth value get the default tier, contract. Only the entries that name
  // CheckTier::robustness are probes. The order of the entries is the order the suite runs them
  // in.
  static const std::vector<CheckDefinition> checks = {
      {"load", "the entry point gives a whole record: magic, functions, counts, names", checkLoad},
      {"open-close-cycles", "100 effects opened, run and closed, every other one beside a second",
       checkOpenCloseCycles},
      {"texts", "names, labels, displays and program names end within the room hosts give",
       checkTexts},
      {"process-before-resume", "processing before effMainsChanged turns it on",
       checkProcessBeforeResume},
      {"process-after-suspend", "processing after effMainsChanged turns it off, then on again",
       checkProcessAfterSuspend, CheckTier::robustness},
      {"sample-rates", "every rate hosts offer, 8000 to 768000 Hz", checkSampleRates},
      {"absurd-sample-rates", "0, negative, NaN, infinite and 10 MHz rates, then 44100 Hz again",
       checkAbsurdSampleRates, CheckTier::robustness},
      {"block-sizes", "blocks of 1, 7, 64, 4096 and 65536 frames, shorter and empty ones",
       checkBlockSizes},
      {"longer-blocks", "blocks longer than effSetBlockSize announced", checkLongerBlocks,
       CheckTier::robustness},
      {"silence-after-signal", "seconds of silence after a signal, free of subnormal numbers",
       checkSilenceAfterSignal},
      {"parameter-sweep", "each parameter through its range, read back and displayed",
       checkParameterSweep},
      {"parameter-fuzz-during-audio",
       "NaN, infinities, -1, 2, a subnormal and the largest float to every parameter, and random "
       "values, while audio runs",
       checkParameterFuzzDuringAudio, CheckTier::robustness},
      {"parameter-indices-out-of-range", "parameter calls with indices the plug-in does not have",
       checkParameterIndicesOutOfRange, CheckTier::robustness},
      {"program-switches-during-audio",
       "program switches among the programs it has, while audio runs",
       checkProgramSwitchesDuringAudio},
      {"opcode-fuzz", "every opcode 0 to 127 with random arguments and valid pointers",
       checkOpcodeFuzz, CheckTier::robustness},
      {"opcode-fuzz-null-pointers", "every opcode 0 to 127 with random arguments and null pointers",
       checkOpcodeFuzzNullPointers, CheckTier::robustness},
      {"editor-cycles", "the editor opened, idled and closed again and again", checkEditorCycles},
      {"editor-cycles-during-audio", "the same with audio running on another thread",
       checkEditorCyclesDuringAudio},
      {"state-round-trip",
       "program, names and values saved from one effect and loaded into another",
       checkStateRoundTrip},
  };
  // A reference to the static table, which is never rebuilt.
  return checks;
}

// Compares the std::string with each const char* name: an exact, case-sensitive match, and the
// first match wins.
const CheckDefinition* findCheck(const std::string& name) {
  for (const CheckDefinition& check : allChecks())
    if (name == check.name) return &check;
  // An unknown or misspelt name gives null, and the caller must handle that case.
  return nullptr;
}
