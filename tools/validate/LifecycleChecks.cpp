// Loading, opening and closing, and processing around resume and suspend.
#include <memory>
#include <vector>

#include "tools/validate/AudioRunner.h"
#include "tools/validate/CheckContext.h"
#include "tools/validate/Checks.h"
#include "tools/validate/EffectInstance.h"
#include "tools/validate/TextAnswer.h"
#include "tools/validate/ValidatorHost.h"

namespace {

// Sample rate at which every check here starts the effect; checkSilenceAfterSignal also derives
// its sample counts for signal and silence from it.
constexpr float kRate = 44100.0f;
// Block size in samples, used both when starting the effect and for every block processed.
constexpr int kBlock = 512;

// Quotes the text a string opcode answers. An answer with a problem becomes a fixed phrase
// instead, so the load summary is still written.
std::string quotedText(const EffectInstance& effect, VstInt32 opcode) {
  TextAnswer answer = TextAnswer::ask(effect, opcode);
  return answer.problem.empty() ? "'" + answer.text + "'" : "(an unusable text)";
}

// A few blocks in each precision the plug-in offers, each block checked.
void runBlocks(const EffectInstance& effect, const std::string& context, int blocks) {
  // A fresh runner for each precision the plug-in lists, all driving the same effect. The context
  // is set before the first block, so a problem in any block carries it.
  for (Precision precision : effect.precisions()) {
    AudioRunner runner(effect, precision, kBlock);
    runner.setContext(context);
    for (int i = 0; i < blocks; ++i) runner.run(kBlock);
  }
}

// Joins a count and a noun, for example 2 and "in" give "2 in".
std::string counted(int count, const char* what) { return std::to_string(count) + " " + what; }

}  // namespace

std::string checkLoad(CheckContext& context) {
  const PluginModule& module = context.module();
  // The step is named before the instance is built, because building it is what calls the entry
  // point.
  context.step("calling the entry point " + module.entryPointName());
  EffectInstance effect(module);
  // A request the plug-in sends while inside its entry point is only noted, never turned into a
  // failure.
  if (std::string early = ValidatorHost::earlyRequest(); !early.empty())
    context.note("the entry point sent " + early + " before it returned the effect; hosts ignore "
                 "it, as the validator does");
  context.step("asking for the effect's names");
  std::string precisions;
  // Precision names are joined with " and " and no separator before the first, so two precisions
  // give "A and B".
  for (Precision precision : effect.precisions())
    precisions += (precisions.empty() ? "" : " and ") + std::string(precisionName(precision));
  return quotedText(effect, effGetEffectName) + " by " + quotedText(effect, effGetVendorString) +
         " through " + module.entryPointName() + ": " + counted(effect.inputCount(), "in") + ", " +
         counted(effect.outputCount(), "out") + ", " +
         counted(effect.parameterCount(), "parameters") + ", " +
         counted(effect.programCount(), "programs") + ", " + precisions +
         (effect.hasEditor() ? ", an editor" : "");
}

std::string checkOpenCloseCycles(CheckContext& context) {
  const PluginModule& module = context.module();
  // Each cycle opens, starts, processes and closes at least one instance, so the scaled count is
  // also the number of instances created at least.
  int cycles = context.scaled(100);
  for (int cycle = 1; cycle <= cycles; ++cycle) {
    // Every other cycle a second effect lives beside the first, as two instances in one song do.
    bool pair = cycle % 2 == 0;
    context.step("cycle " + std::to_string(cycle) + " of " + std::to_string(cycles) +
                 (pair ? ", two effects" : ""));
    auto first = std::make_unique<EffectInstance>(module);
    first->start(kRate, kBlock);
    // Stays null on odd cycles, so only one effect exists during those.
    std::unique_ptr<EffectInstance> second;
    if (pair) {
      second = std::make_unique<EffectInstance>(module);
      second->start(kRate, kBlock);
      // The second effect processes its block before the first does, so the first effect's block
      // comes while another instance is open and has already run.
      runBlocks(*second, "of a second effect", 1);
    }
    runBlocks(*first, "", 1);
    // Only the first effect is suspended before it closes.
    first->suspend();
    // Leaving the loop body closes the second effect before the first; every fourth cycle the
    // first goes first.
    if (cycle % 4 == 0) first.reset();
  }
  return std::to_string(cycles) +
         " cycles of open, process and close; every other one with a second effect alive";
}

std::string checkProcessBeforeResume(CheckContext& context) {
  context.step("opening without effMainsChanged");
  EffectInstance effect(context.module());
  // effOpen is dispatched and the rate and block size are set directly, instead of calling start,
  // so no effMainsChanged precedes the blocks below.
  effect.dispatch(effOpen);
  effect.setSampleRate(kRate);
  effect.setBlockSize(kBlock);
  context.step("processing before effMainsChanged turned processing on");
  // Four blocks in each precision; the returned text names the same count and must change with it.
  runBlocks(effect, "before effMainsChanged turned processing on", 4);
  return "4 blocks before effMainsChanged turned processing on";
}

std::string checkProcessAfterSuspend(CheckContext& context) {
  EffectInstance effect(context.module());
  effect.start(kRate, kBlock);
  context.step("processing after effMainsChanged turned processing on");
  // An empty context, since this is ordinary processing after start.
  runBlocks(effect, "", 4);
  effect.suspend();
  context.step("processing after effMainsChanged turned processing off");
  runBlocks(effect, "after effMainsChanged turned processing off", 4);
  // Turns processing back on for the same instance, so the last blocks test whether it recovers
  // after having processed while off.
  effect.resume();
  context.step("processing after turning it on again");
  runBlocks(effect, "after effMainsChanged turned processing on again", 4);
  return "4 blocks after effMainsChanged turned processing off, then on again";
}

std::string checkSilenceAfterSignal(CheckContext& context) {
  EffectInstance effect(context.module());
  effect.start(kRate, kBlock);
  // The effect is started once and shared; each precision below gets its own runner and the same
  // scaled number of seconds.
  int seconds = context.scaled(5);
  for (Precision precision : effect.precisions()) {
    context.step(std::string(precisionName(precision)) + ": half a second of signal, then silence");
    AudioRunner runner(effect, precision, kBlock);
    // Half a second at 44100 is 22050 samples of signal, fed in 512-sample blocks before the
    // silence.
    runner.runFor(static_cast<std::int64_t>(kRate) / 2, kBlock);
    runner.setContext("in the silence after a signal");
    // The rate is cast to an integer before multiplying, so the bound is exact. With 5 seconds it
    // is 220500, which takes 431 blocks or 220672 samples, since the last block passes the bound.
    for (std::int64_t done = 0; done < static_cast<std::int64_t>(kRate) * seconds; done += kBlock)
      runner.runSilence(kBlock);
  }
  return std::to_string(seconds) + " s of silence after a signal, free of subnormal numbers";
}
