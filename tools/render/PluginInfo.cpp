/*
 * Prints a description of a loaded plug-in to standard output in four sections: identity, channels
 * and timing, parameters, then programs. Each section either reads fields of the effect's record
 * directly or asks the effect through dispatch and text. Programs are named by index rather than
 * by switching to each one, so printing leaves the plug-in's settings as they were. The sample
 * rate serves only to turn the reported tail into seconds.
 */
#include "tools/render/PluginInfo.h"

#include <cstdio>
#include <string>

#include "hostkit/IdentifierText.h"
#include "tools/render/PluginLibrary.h"

namespace {

// Turns the value returned for effGetPlugCategory into a word. Any value outside the listed cases
// reads "other", and the caller prints the number beside it, so the raw value is never lost.
std::string categoryName(VstIntPtr category) {
  switch (category) {
    case kPlugCategEffect:
      return "effect";
    case kPlugCategSynth:
      return "synth";
    case kPlugCategAnalysis:
      return "analysis";
    case kPlugCategMastering:
      return "mastering";
    case kPlugCategSpacializer:
      return "spatialiser";
    case kPlugCategUnknown:
      return "unknown";
    default:
      return "other";
  }
}

// Names the known flag bits that are set, in the table's order, and then appends the hexadecimal
// value of the whole word. A word with no bits set reads "none (0x0)".
std::string flagsText(VstInt32 flags) {
  const std::pair<VstInt32, const char*> known[] = {
      {effFlagsHasEditor, "editor"},
      {effFlagsCanReplacing, "32-bit processing"},
      {effFlagsCanDoubleReplacing, "64-bit processing"},
      {effFlagsIsSynth, "synth"},
      {effFlagsProgramChunks, "program chunks"},
  };
  std::string names;
  // rest starts as the whole word and loses each known bit once that bit is named. Whatever is
  // left after the loop is made only of bits the table does not know.
  VstInt32 rest = flags;
  for (auto [flag, name] : known) {
    if (!(flags & flag)) continue;
    names += (names.empty() ? "" : ", ") + std::string(name);
    rest &= ~flag;
  }
  // Unknown bits are not named one by one; the single word "others" stands for all of them, and
  // the hexadecimal value shows which they are.
  if (rest) names += (names.empty() ? "" : ", ") + std::string("others");
  // Sixteen bytes hold "0x", the at most eight hex digits of a 32-bit word, and the terminator.
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%X", static_cast<unsigned>(flags));
  return (names.empty() ? "none" : names) + " (" + hex + ")";
}

// effGetTailSize: 0 when the plug-in does not say, 1 for no tail, else the samples.
std::string tailText(VstIntPtr samples, double sampleRate) {
  if (samples == 0) return "not reported";
  if (samples == 1) return "none";
  char text[96];
  // For example, 44100 samples at 44100 Hz reads "44100 samples (1.000 s at 44100 Hz)".
  std::snprintf(text, sizeof text, "%lld samples (%.3f s at %g Hz)",
                static_cast<long long>(samples), static_cast<double>(samples) / sampleRate,
                sampleRate);
  return text;
}

// Name, vendor and product come from text opcodes. Vendor version, VST version and category are
// dispatch return values. Unique ID and version are read from the record itself, and the unique ID
// is formatted by identifierText.
void printIdentity(const PluginLibrary& plugin) {
  const AEffect& record = *plugin.effect();
  std::printf("Name: %s\n", plugin.text(effGetEffectName).c_str());
  std::printf("Vendor: %s\n", plugin.text(effGetVendorString).c_str());
  std::printf("Product: %s\n", plugin.text(effGetProductString).c_str());
  std::printf("Vendor version: %lld\n",
              static_cast<long long>(plugin.dispatch(effGetVendorVersion)));
  std::printf("Unique ID: %s\n", hostkit::identifierText(record.uniqueID).c_str());
  std::printf("Version: %d\n", record.version);
  std::printf("VST version: %lld\n", static_cast<long long>(plugin.dispatch(effGetVstVersion)));
  VstIntPtr category = plugin.dispatch(effGetPlugCategory);
  std::printf("Category: %s (%lld)\n", categoryName(category).c_str(),
              static_cast<long long>(category));
}

// Channel counts, flags and initial delay are all read from the record; only the tail is asked of
// the effect.
void printChannelsAndTiming(const PluginLibrary& plugin, double sampleRate) {
  const AEffect& record = *plugin.effect();
  std::printf("Inputs: %d\n", record.numInputs);
  std::printf("Outputs: %d\n", record.numOutputs);
  std::printf("Flags: %s\n", flagsText(record.flags).c_str());
  std::printf("Initial delay: %d samples\n", record.initialDelay);
  std::printf("Tail: %s\n", tailText(plugin.dispatch(effGetTailSize), sampleRate).c_str());
}

void printParameters(const PluginLibrary& plugin) {
  VstInt32 count = plugin.effect()->numParams;
  std::printf("Parameters: %d\n", count);
  // describeParameter reads each parameter's value as it stands now, so this list shows the state
  // after loading and before any rendering.
  for (VstInt32 i = 0; i < count; ++i)
    std::printf("  %d %s\n", i, plugin.describeParameter(i).c_str());
}

// Names by index, so that reading them does not switch the plug-in's program.
void printPrograms(const PluginLibrary& plugin) {
  VstInt32 count = plugin.effect()->numPrograms;
  // Read once before the loop, so that every row is compared against the same current program.
  VstIntPtr current = plugin.dispatch(effGetProgram);
  std::printf("Programs: %d\n", count);
  for (VstInt32 i = 0; i < count; ++i) {
    std::string name = plugin.text(effGetProgramNameIndexed, i);
    // effGetProgramName names only the current program, so this fallback fills in that one row
    // when the plug-in gives no indexed name for it.
    if (name.empty() && i == current) name = plugin.text(effGetProgramName);
    std::printf("  %d %s%s\n", i, name.empty() ? "(no name given)" : name.c_str(),
                i == current ? " (current)" : "");
  }
}

}  // namespace

// The sections print in a fixed order, and each one asks the effect only for what it needs.
void printPluginInfo(const PluginLibrary& plugin, double sampleRate) {
  printIdentity(plugin);
  printChannelsAndTiming(plugin, sampleRate);
  printParameters(plugin);
  printPrograms(plugin);
}
