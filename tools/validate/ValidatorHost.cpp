/*
 * Judges every request a plug-in sends to the process's one host, then hands each request on to
 * the kit's own answers. Shared state is a parameter count, which is atomic, and two first-only
 * texts that share one mutex, since plug-ins call from any thread. Automation and edit gestures
 * from an effect that the entry point is still building are only recorded. Other gestures are
 * checked against the count that setParameterCount stored, so the count must be set before the
 * plug-in automates anything.
 */
#include "tools/validate/ValidatorHost.h"

#include <atomic>
#include <mutex>

namespace {

// Starts at 0: until setParameterCount runs, every gesture index counts as out of range.
std::atomic<VstInt32> parameterCount{0};
std::mutex problemLock;
std::string firstProblem;
std::string firstEarlyRequest;

// Only the first text is kept, so the reports name the earliest problem and later ones are
// dropped.
void keepFirst(std::string& first, const std::string& text) {
  std::lock_guard<std::mutex> hold(problemLock);
  if (first.empty()) first = text;
}

void keepProblem(const std::string& problem) { keepFirst(firstProblem, problem); }

// The host kit leads a record's calls to its host once the entry point has returned it; before,
// the record has no host of its own yet.
bool fromAnEffectBeingBuilt(const AEffect* effect) { return !effect || !effect->user; }

// With a count of 4, index 4 or -1 is reported. The value test is negated so that NaN, which fails
// both comparisons, is reported as well.
void judgeParameterRequest(const char* request, VstInt32 index, float value, bool hasValue) {
  VstInt32 count = parameterCount.load();
  if (index < 0 || index >= count)
    keepProblem(std::string("the plug-in sent ") + request + " for parameter " +
                std::to_string(index) + ", which it does not have (it has " +
                std::to_string(count) + ")");
  else if (hasValue && !(value >= 0.0f && value <= 1.0f))
    keepProblem(std::string("the plug-in sent ") + request + " for parameter " +
                std::to_string(index) + " with the value " + std::to_string(value) +
                ", outside 0 to 1");
}

}  // namespace

// A function-local static is built once, on the first call, and C++11 makes that start-up safe
// across threads.
ValidatorHost& ValidatorHost::host() {
  static ValidatorHost theHost;
  return theHost;
}

VstIntPtr ValidatorHost::answer(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                void* ptr, float opt) {
  const bool gesture = opcode == audioMasterAutomate || opcode == audioMasterBeginEdit ||
                       opcode == audioMasterEndEdit;
  // These gestures are answered 0 and are neither judged nor passed to the base host.
  if (gesture && fromAnEffectBeingBuilt(effect)) {
    keepFirst(firstEarlyRequest, std::string(opcode == audioMasterAutomate ? "audioMasterAutomate"
                                             : opcode == audioMasterBeginEdit
                                                 ? "audioMasterBeginEdit"
                                                 : "audioMasterEndEdit") +
                                     " for parameter " + std::to_string(index));
    return 0;
  }
  switch (opcode) {
    case audioMasterAutomate:
      judgeParameterRequest("audioMasterAutomate", index, opt, true);
      break;
    case audioMasterBeginEdit:
      judgeParameterRequest("audioMasterBeginEdit", index, 0.0f, false);
      break;
    case audioMasterEndEdit:
      judgeParameterRequest("audioMasterEndEdit", index, 0.0f, false);
      break;
    default:
      break;
  }
  // Every request reaches here except the early gestures, judged ones included.
  return BaseHost::answer(effect, opcode, index, value, ptr, opt);
}

void ValidatorHost::setCurrentRate(float rate) { host().setSampleRate(rate); }

void ValidatorHost::setCurrentBlockSize(VstInt32 frames) { host().setBlockSize(frames); }

void ValidatorHost::setParameterCount(VstInt32 count) { parameterCount.store(count); }

std::string ValidatorHost::problem() {
  std::lock_guard<std::mutex> hold(problemLock);
  return firstProblem;
}

std::string ValidatorHost::earlyRequest() {
  std::lock_guard<std::mutex> hold(problemLock);
  return firstEarlyRequest;
}
