/*
 * Checks an effect record in a fixed order and returns the text of the first fault found, so a
 * record with several faults is described only by the earliest check that fails.
 */
#include "hostkit/RecordCheck.h"

#include <utility>

namespace hostkit {

std::string recordFault(const AEffect& record) {
  if (record.magic != kEffectMagic) return "is not a VST 2.4 effect (no magic 'VstP')";
  if (!record.dispatcher) return "has no dispatcher function";
  if ((record.flags & effFlagsCanReplacing) && !record.processReplacing)
    return "promises 32-bit processing but has no processReplacing function";
  if ((record.flags & effFlagsCanDoubleReplacing) && !record.processDoubleReplacing)
    return "promises 64-bit processing but has no processDoubleReplacing function";
  if (!record.setParameter) return "has no setParameter function";
  if (!record.getParameter) return "has no getParameter function";
  // Inputs and outputs are checked alike: 2048 inputs gives "declares 2048 inputs (a host takes 0
  // to 1024)".
  for (auto [count, what] :
       {std::pair{record.numInputs, "inputs"}, std::pair{record.numOutputs, "outputs"}})
    if (count < 0 || count > kMaxChannels)
      return "declares " + std::to_string(count) + " " + what + " (a host takes 0 to " +
             std::to_string(kMaxChannels) + ")";
  return "";
}

}  // namespace hostkit
