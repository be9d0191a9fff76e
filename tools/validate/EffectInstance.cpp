#include "tools/validate/EffectInstance.h"

#include <utility>

#include "hostkit/LoadError.h"
#include "tools/validate/CheckOutcomes.h"
#include "tools/validate/PluginModule.h"
#include "tools/validate/ValidatorHost.h"

namespace {

std::string outOfRange(VstInt32 count, const char* what, VstInt32 most) {
  if (count >= 0 && count <= most) return "";
  return "declares " + std::to_string(count) + " " + what + " (a host takes 0 to " +
         std::to_string(most) + ")";
}

// What a record that the host kit accepted still lacks before the checks can use it: a replacing
// process function, counts of parameters and programs they can walk. Empty when whole.
std::string checkFault(const AEffect& record) {
  if (!(record.flags & (effFlagsCanReplacing | effFlagsCanDoubleReplacing)))
    return "offers neither 32-bit nor 64-bit replacing processing";
  using Limit = std::pair<VstInt32, const char*>;
  for (auto [count, what] :
       {Limit{record.numParams, "parameters"}, Limit{record.numPrograms, "programs"}})
    if (std::string fault = outOfRange(count, what, EffectInstance::kMaxParametersOrPrograms);
        !fault.empty())
      return fault;
  return "";
}

}  // namespace

// A fault found after the kit made the effect leaves this constructor with an exception, and the
// kit's object closes the effect as it goes.
EffectInstance::EffectInstance(const PluginModule& module) try
    : plugin(module.kit(), ValidatorHost::host()) {
  if (std::string fault = checkFault(*plugin.record()); !fault.empty())
    throw CheckFailure("the effect's record " + fault);
  effect = plugin.record();
  ValidatorHost::setParameterCount(effect->numParams);
} catch (const hostkit::LoadError& error) {
  throw CheckFailure(error.what());
}

EffectInstance::~EffectInstance() = default;

void EffectInstance::close() {
  plugin.close();
  effect = nullptr;
}

VstIntPtr EffectInstance::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt) const {
  return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

void EffectInstance::start(float rate, VstInt32 blockSize) const {
  dispatch(effOpen);
  setSampleRate(rate);
  setBlockSize(blockSize);
  resume();
}

void EffectInstance::setSampleRate(float rate) const {
  ValidatorHost::setCurrentRate(rate);
  dispatch(effSetSampleRate, 0, 0, nullptr, rate);
}

void EffectInstance::setBlockSize(VstInt32 frames) const {
  ValidatorHost::setCurrentBlockSize(frames);
  dispatch(effSetBlockSize, 0, frames);
}

void EffectInstance::resume() const { dispatch(effMainsChanged, 0, 1); }
void EffectInstance::suspend() const { dispatch(effMainsChanged, 0, 0); }

std::vector<Precision> EffectInstance::precisions() const {
  std::vector<Precision> offered;
  if (effect->flags & effFlagsCanReplacing) offered.push_back(Precision::single);
  if (effect->flags & effFlagsCanDoubleReplacing) offered.push_back(Precision::twice);
  return offered;
}

const char* precisionName(Precision precision) {
  return precision == Precision::single ? "32-bit" : "64-bit";
}
