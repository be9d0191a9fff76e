// A tiny working effect for the command-line tools' tests: two inputs, two outputs, one parameter
// (Gain, output = input × gain), two named programs that each keep their own parameter values,
// both precisions, no editor. Output channel o is input o modulo the number of inputs, times the
// gain (silence without inputs). Environment variables, read when the entry point runs, change
// its shape:
//   LUMIVANE_GAIN_INPUTS, LUMIVANE_GAIN_OUTPUTS   the numbers of inputs and outputs (0 to 1024)
//   LUMIVANE_GAIN_TAIL                            the tail it reports to effGetTailSize, in samples
//   LUMIVANE_GAIN_PARAMETERS                      parameters (1 to 1024): Gain, then spare ones
//   LUMIVANE_GAIN_PROGRAMS                        programs (0 to 1024): Unity, Quiet, Program 2...
//   LUMIVANE_GAIN_CRASH_AT_UNLOAD                 when set, unloading the library crashes (SIGSEGV)
//   LUMIVANE_GAIN_CHUNKS                          when set, it keeps its programs in chunks
//                                                 (effFlagsProgramChunks): the current program's
//                                                 name and values, or the current program's number
//                                                 and every program's name and values
// and LUMIVANE_FAULT makes it fail in one chosen way, as a careless or damaged plug-in does:
//   null-dispatcher, null-process-replacing, null-process-double, null-set-parameter,
//   null-get-parameter      that function of the record is null (its flag still promises it)
//   many-outputs            the record declares 100000000 outputs
//   crash-on-nan-parameter  setParameter with NaN crashes (SIGSEGV)
//   hang-on-block-of-7      processing a block of 7 frames never returns
//   nan-above-192k          at sample rates above 192 kHz every output sample is NaN
//   subnormal-output        every output sample is a subnormal number
//   unterminated-name       the parameter name fills 100 bytes with no terminating zero
//   writes-past-block       processing writes one frame more than asked
//   doubled-read-back       getParameter answers twice the value set
//   automates-unknown-parameter  setParameter tells the host that parameter 5 changed
//   automates-at-entry      the entry point tells the host that parameter 0 changed, before it
//                           returns the record
//   stepped-switches        every parameter shows as a switch, "off" below 0.5 and "on" above;
//                           every effect but the library's first keeps only 0 or 1
//   eats-memory-on-resume   effMainsChanged(1) allocates 256 MiB after 256 MiB, up to 64 GiB
//                           (never touched), until an allocation fails
//   slow-processing         every block takes 100 ms
//   forks-on-open           effOpen starts a process that sleeps for 1000 s and writes its
//                           process id to the file LUMIVANE_GAIN_PID_FILE
//   crash-on-opcode-53      opcode 53 with a null pointer crashes (SIGSEGV)
//   crash-on-last-parameter-value:VALUE  setParameter of the last parameter with VALUE (as strtof
//                           reads it: nan, inf, -1, 0x1p-149...) crashes (SIGSEGV)
//   ignores-program-name    effSetProgramName changes nothing
//   forgets-program-names   a program gets its first name back when another one is chosen
//   values-shared-by-programs  the parameters have one value for all programs
//   unnamed-programs        the programs have no names, and effSetProgramName changes nothing
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "host/VstInterface.h"

namespace {

struct GainEffect {
  AEffect record{};
  audioMasterCallback host = nullptr;
  std::string fault;
  // The parameter value that crashes the last parameter's setParameter, with the fault for it.
  bool crashOnValue = false;
  float crashValue = 0.0f;
  // Set on the host's threads while its audio thread processes: the current program and each
  // program's values (one program's worth where there are none).
  std::atomic<int> program{0};
  bool sharedValues = false;  // the fault values-shared-by-programs
  std::unique_ptr<std::atomic<float>[]> values;
  std::atomic<float> sampleRate{44100.0f};
  VstIntPtr tailSamples = 0;
  std::vector<std::string> programNames;
  int number = 0;  // how many effects the library made before this one
  std::vector<std::unique_ptr<char[]>> eaten;  // the fault eats-memory-on-resume
  std::vector<char> chunk;  // the last chunk given to the host

  std::atomic<float>& value(int program, VstInt32 index) {
    if (sharedValues) program = 0;
    return values[program * record.numParams + index];
  }
  std::atomic<float>& value(VstInt32 index) { return value(program.load(), index); }
};

GainEffect* effectOf(AEffect* record) { return static_cast<GainEffect*>(record->object); }

bool faultIs(AEffect* record, const char* name) { return effectOf(record)->fault == name; }

// Ends the process as a stray write through a null pointer does, whatever the optimiser makes of
// such a write.
void crash() { std::raise(SIGSEGV); }

void copyText(void* ptr, const char* text) {
  if (ptr) std::snprintf(static_cast<char*>(ptr), 24, "%s", text);
}

std::string firstName(int program) {
  if (program == 0) return "Unity";
  if (program == 1) return "Quiet";
  return "Program " + std::to_string(program);
}

VstIntPtr programRequest(GainEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                         void* ptr) {
  const int count = effect->record.numPrograms;
  const int current = effect->program.load();
  switch (opcode) {
    case effSetProgram:
      if (value < 0 || value >= count) return 0;
      if (effect->fault == "forgets-program-names")
        effect->programNames[current] = firstName(current);
      effect->program.store(static_cast<int>(value));
      return 0;
    case effGetProgram:
      return current;
    case effSetProgramName:
      if (ptr && count > 0 && effect->fault != "ignores-program-name" &&
          effect->fault != "unnamed-programs")
        effect->programNames[current] =
            std::string(static_cast<char*>(ptr), strnlen(static_cast<char*>(ptr), 23));
      return 0;
    case effGetProgramName:
      copyText(ptr, count > 0 ? effect->programNames[current].c_str() : "");
      return 0;
    case effGetProgramNameIndexed:
      if (index < 0 || index >= count) return 0;
      copyText(ptr, effect->programNames[index].c_str());
      return 1;
    default:
      return 0;
  }
}

// A program in a chunk: its name in 24 bytes, then its values as floats of this machine.
void appendProgram(GainEffect* effect, int program, std::vector<char>& chunk) {
  char name[24] = {};
  std::snprintf(name, sizeof name, "%s", effect->programNames[program].c_str());
  chunk.insert(chunk.end(), name, name + sizeof name);
  for (VstInt32 i = 0; i < effect->record.numParams; ++i) {
    float value = effect->value(program, i).load();
    const char* bytes = reinterpret_cast<const char*>(&value);
    chunk.insert(chunk.end(), bytes, bytes + sizeof value);
  }
}

const char* takeProgram(GainEffect* effect, int program, const char* from) {
  effect->programNames[program] = std::string(from, strnlen(from, 23));
  from += 24;
  for (VstInt32 i = 0; i < effect->record.numParams; ++i, from += sizeof(float)) {
    float value;
    std::memcpy(&value, from, sizeof value);
    effect->value(program, i).store(value);
  }
  return from;
}

// Index 1: the current program; index 0: the current program's number and every program.
VstIntPtr chunkRequest(GainEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr size,
                       void* ptr) {
  const int count = effect->record.numPrograms;
  const int current = effect->program.load();
  if (count == 0 || !ptr) return 0;
  const std::size_t programBytes = 24 + sizeof(float) * effect->record.numParams;
  if (opcode == effGetChunk) {
    effect->chunk.clear();
    if (index == 0) {
      effect->chunk.insert(effect->chunk.end(), reinterpret_cast<const char*>(&current),
                           reinterpret_cast<const char*>(&current) + sizeof current);
      for (int program = 0; program < count; ++program)
        appendProgram(effect, program, effect->chunk);
    } else {
      appendProgram(effect, current, effect->chunk);
    }
    *static_cast<void**>(ptr) = effect->chunk.data();
    return static_cast<VstIntPtr>(effect->chunk.size());
  }
  const char* from = static_cast<const char*>(ptr);
  if (index != 0) {
    if (static_cast<std::size_t>(size) != programBytes) return 0;
    takeProgram(effect, current, from);
    return 1;
  }
  if (static_cast<std::size_t>(size) != sizeof(int) + programBytes * count) return 0;
  int chosen;
  std::memcpy(&chosen, from, sizeof chosen);
  from += sizeof chosen;
  for (int program = 0; program < count; ++program) from = takeProgram(effect, program, from);
  if (chosen >= 0 && chosen < count) effect->program.store(chosen);
  return 1;
}

VstIntPtr parameterText(GainEffect* effect, VstInt32 opcode, VstInt32 index, void* ptr) {
  if (!ptr || index < 0 || index >= effect->record.numParams) return 0;
  if (opcode == effGetParamName && effect->fault == "unterminated-name" && index == 0) {
    std::memset(ptr, 'G', 100);
    return 0;
  }
  char display[24];
  const float value = effect->value(index).load();
  if (effect->fault == "stepped-switches")
    std::snprintf(display, sizeof display, "%s", value < 0.5f ? "off" : "on");
  else
    std::snprintf(display, sizeof display, "%.2f", static_cast<double>(value));
  const std::string name = index == 0 ? "Gain" : "Spare " + std::to_string(index);
  copyText(ptr, opcode == effGetParamName    ? name.c_str()
                : opcode == effGetParamLabel ? "x"
                                             : display);
  return 0;
}

// Kept by the effect, so that nothing frees them before an allocation fails.
void eatMemory(GainEffect* effect) {
  constexpr std::size_t kPiece = std::size_t{256} << 20;
  for (int piece = 0; piece < 256; ++piece) effect->eaten.emplace_back(new char[kPiece]);
}

void startSleeper() {
  const pid_t child = fork();
  if (child == 0) {
    sleep(1000);
    _exit(0);
  }
  if (const char* file = std::getenv("LUMIVANE_GAIN_PID_FILE")) {
    if (std::FILE* out = std::fopen(file, "w")) {
      std::fprintf(out, "%d\n", static_cast<int>(child));
      std::fclose(out);
    }
  }
}

VstIntPtr VSTCALLBACK dispatch(AEffect* record, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                               void* ptr, float opt) {
  GainEffect* effect = effectOf(record);
  switch (opcode) {
    case effClose:
      delete effect;
      return 1;
    case effSetProgram:
    case effGetProgram:
    case effSetProgramName:
    case effGetProgramName:
    case effGetProgramNameIndexed:
      return programRequest(effect, opcode, index, value, ptr);
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
      return parameterText(effect, opcode, index, ptr);
    case effGetChunk:
    case effSetChunk:
      if (!(record->flags & effFlagsProgramChunks)) return 0;
      return chunkRequest(effect, opcode, index, value, ptr);
    case effSetSampleRate:
      if (opt > 0.0f && std::isfinite(opt)) effect->sampleRate.store(opt);
      return 0;
    case effGetEffectName:
      copyText(ptr, "Gain");
      return 1;
    case effGetVendorString:
      copyText(ptr, "Lumivane tests");
      return 1;
    case effGetProductString:
      copyText(ptr, "Gain");
      return 1;
    case effGetVstVersion:
      return kVstVersion;
    case effGetTailSize:
      return effect->tailSamples;
    case 53:
      if (!ptr && effect->fault == "crash-on-opcode-53") crash();
      return 0;
    case effMainsChanged:
      if (value == 1 && effect->fault == "eats-memory-on-resume") eatMemory(effect);
      return 0;
    case effOpen:
      if (effect->fault == "forks-on-open") startSleeper();
      return 0;
    default:
      return 0;
  }
}

float outputSample(GainEffect* effect, double input) {
  if (effect->fault == "subnormal-output") return 1e-40f;
  if (effect->fault == "nan-above-192k" && effect->sampleRate.load() > 192000.0f) return NAN;
  return static_cast<float>(input * effect->value(0).load());
}

template <typename Sample>
void processBlock(AEffect* record, Sample** inputs, Sample** outputs, VstInt32 frames) {
  GainEffect* effect = effectOf(record);
  if (frames == 7 && effect->fault == "hang-on-block-of-7")
    for (volatile bool forever = true; forever;) {
    }
  if (effect->fault == "slow-processing") std::this_thread::sleep_for(std::chrono::milliseconds(100));
  VstInt32 written = effect->fault == "writes-past-block" ? frames + 1 : frames;
  for (VstInt32 channel = 0; channel < record->numOutputs; ++channel) {
    const Sample* input = record->numInputs > 0 ? inputs[channel % record->numInputs] : nullptr;
    for (VstInt32 i = 0; i < written; ++i)
      outputs[channel][i] = outputSample(effect, input ? input[i] : 0.0);
  }
}

void VSTCALLBACK processFloats(AEffect* record, float** inputs, float** outputs, VstInt32 frames) {
  processBlock(record, inputs, outputs, frames);
}

void VSTCALLBACK processDoubles(AEffect* record, double** inputs, double** outputs,
                                VstInt32 frames) {
  processBlock(record, inputs, outputs, frames);
}

bool isCrashValue(const GainEffect* effect, VstInt32 index, float value) {
  if (!effect->crashOnValue || index != effect->record.numParams - 1) return false;
  return std::isnan(effect->crashValue) ? std::isnan(value) : value == effect->crashValue;
}

void VSTCALLBACK setParameter(AEffect* record, VstInt32 index, float value) {
  GainEffect* effect = effectOf(record);
  if (std::isnan(value) && faultIs(record, "crash-on-nan-parameter")) crash();
  if (isCrashValue(effect, index, value)) crash();
  if (faultIs(record, "automates-unknown-parameter"))
    effect->host(record, audioMasterAutomate, 5, 0, nullptr, value);
  // A subnormal gain would make subnormal samples: it counts as silence.
  if (std::fpclassify(value) == FP_SUBNORMAL) value = 0.0f;
  if (faultIs(record, "stepped-switches") && effect->number > 0) value = value < 0.5f ? 0.0f : 1.0f;
  if (index >= 0 && index < record->numParams && value >= 0.0f && value <= 1.0f)
    effect->value(index).store(value);
}

float VSTCALLBACK getParameter(AEffect* record, VstInt32 index) {
  if (index < 0 || index >= record->numParams) return 0.0f;
  return effectOf(record)->value(index).load() *
         (faultIs(record, "doubled-read-back") ? 2.0f : 1.0f);
}

// The number in the environment variable, or `otherwise` when it is not set.
long long numberFromEnvironment(const char* name, long long otherwise) {
  const char* text = std::getenv(name);
  return text ? std::strtoll(text, nullptr, 10) : otherwise;
}

// A record without a dispatcher can never be closed: it lives in static storage, so that nothing
// leaks.
GainEffect* newEffect(const std::string& fault) {
  static GainEffect unclosable;
  return fault == "null-dispatcher" ? &unclosable : new GainEffect;
}

void applyFault(AEffect& record, const std::string& fault) {
  if (fault == "null-dispatcher") record.dispatcher = nullptr;
  if (fault == "null-process-replacing") record.processReplacing = nullptr;
  if (fault == "null-process-double") record.processDoubleReplacing = nullptr;
  if (fault == "null-set-parameter") record.setParameter = nullptr;
  if (fault == "null-get-parameter") record.getParameter = nullptr;
  if (fault == "many-outputs") record.numOutputs = 100000000;
}

// Runs when the library is unloaded, by dlclose or at the process's exit.
__attribute__((destructor)) void crashAtUnloadWhenAsked() {
  if (std::getenv("LUMIVANE_GAIN_CRASH_AT_UNLOAD")) crash();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback host) {
  if (!host || host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
  const char* fault = std::getenv("LUMIVANE_FAULT");
  static std::atomic<int> effectsMade{0};
  GainEffect* effect = newEffect(fault ? fault : "");
  effect->number = effectsMade++;
  effect->host = host;
  effect->fault = fault ? fault : "";
  AEffect& record = effect->record;
  record.magic = kEffectMagic;
  record.dispatcher = dispatch;
  record.setParameter = setParameter;
  record.getParameter = getParameter;
  record.processReplacing = processFloats;
  record.processDoubleReplacing = processDoubles;
  record.numPrograms = static_cast<VstInt32>(
      std::clamp(numberFromEnvironment("LUMIVANE_GAIN_PROGRAMS", 2), 0ll, 1024ll));
  record.numParams = static_cast<VstInt32>(
      std::clamp(numberFromEnvironment("LUMIVANE_GAIN_PARAMETERS", 1), 1ll, 1024ll));
  const int valueCount = std::max(record.numPrograms, 1) * record.numParams;
  effect->sharedValues = effect->fault == "values-shared-by-programs";
  effect->values = std::make_unique<std::atomic<float>[]>(valueCount);
  for (int i = 0; i < valueCount; ++i) effect->values[i].store(1.0f);
  effect->programNames.clear();
  for (int program = 0; program < record.numPrograms; ++program)
    effect->programNames.push_back(effect->fault == "unnamed-programs" ? "" : firstName(program));
  const std::string crashPrefix = "crash-on-last-parameter-value:";
  if (effect->fault.rfind(crashPrefix, 0) == 0) {
    effect->crashOnValue = true;
    effect->crashValue = std::strtof(effect->fault.c_str() + crashPrefix.size(), nullptr);
  }
  record.numInputs = static_cast<VstInt32>(numberFromEnvironment("LUMIVANE_GAIN_INPUTS", 2));
  record.numOutputs = static_cast<VstInt32>(numberFromEnvironment("LUMIVANE_GAIN_OUTPUTS", 2));
  effect->tailSamples = static_cast<VstIntPtr>(numberFromEnvironment("LUMIVANE_GAIN_TAIL", 0));
  record.flags = effFlagsCanReplacing | effFlagsCanDoubleReplacing;
  if (std::getenv("LUMIVANE_GAIN_CHUNKS")) record.flags |= effFlagsProgramChunks;
  record.ioRatio = 1.0f;
  record.object = effect;
  record.uniqueID = fourCharacters('L', 'v', 'G', 'n');
  record.version = 1;
  applyFault(record, effect->fault);
  // As some plug-ins do while they set their parameters up: before the host has the record.
  if (effect->fault == "automates-at-entry")
    host(&record, audioMasterAutomate, 0, 0, nullptr, 0.5f);
  return &record;
}
