#include "host/AudioEffectX.h"

#include "host/AEffEditor.h"

namespace {

VstIntPtr truth(bool value) { return value ? 1 : 0; }

// Opcodes whose pointer argument is a text buffer the effect writes into or reads from.
bool needsTextBuffer(VstInt32 opcode) {
  return opcode == effString2Parameter || opcode == effGetProgramNameIndexed ||
         opcode == effGetEffectName || opcode == effGetVendorString ||
         opcode == effGetProductString || opcode == effCanDo || opcode == effShellGetNextPlugin;
}

// The low byte of opt cut toward zero. Values an int cannot hold (and NaN) give 0 rather than
// the undefined result of converting them.
unsigned char lowByteOfTruncated(float opt) {
  if (!(opt > -2147483648.0f && opt < 2147483648.0f)) return 0;
  return static_cast<unsigned char>(static_cast<VstInt32>(opt) & 0xff);
}

VstKeyCode keyCodeFrom(VstInt32 index, VstIntPtr value, float opt) {
  VstKeyCode key{};
  key.character = index;
  key.virt = static_cast<unsigned char>(value & 0xff);
  key.modifier = lowByteOfTruncated(opt);
  return key;
}

}  // namespace

AudioEffectX::AudioEffectX(audioMasterCallback hostCallback, VstInt32 numPrograms,
                           VstInt32 numParams)
    : AudioEffect(hostCallback, numPrograms, numParams) {}

VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt) {
  // Text requests without a buffer have nowhere to write or nothing to read.
  if (needsTextBuffer(opcode) && !ptr) return 0;

  const DispatchRequest request{opcode, index, value, ptr, opt};
  using Family = FamilyAnswer (AudioEffectX::*)(const DispatchRequest&);
  static constexpr Family families[] = {
      &AudioEffectX::dispatchParameterAndProgramExtensions,
      &AudioEffectX::dispatchProcessing,
      &AudioEffectX::dispatchIdentity,
      &AudioEffectX::dispatchEditorInput,
      &AudioEffectX::dispatchMidi,
      &AudioEffectX::dispatchOfflineAndVendor,
  };
  for (Family family : families) {
    if (FamilyAnswer answer = (this->*family)(request)) return *answer;
  }
  // The core opcodes, and those no version of the interface defines.
  return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
}

// Parameters' automation and text entry, program names by index, and the brackets a host puts
// around setting a program or loading a bank or program.
AudioEffectX::FamilyAnswer AudioEffectX::dispatchParameterAndProgramExtensions(
    const DispatchRequest& request) {
  char* text = static_cast<char*>(request.ptr);
  switch (request.opcode) {
    case effCanBeAutomated:
      return truth(canBeAutomated(request.index));
    case effString2Parameter:
      return truth(string2parameter(request.index, text));
    case effGetProgramNameIndexed:
      // The category comes in value, the program's number in index.
      return truth(
          getProgramNameIndexed(static_cast<VstInt32>(request.value), request.index, text));
    case effGetParameterProperties:
      return truth(getParameterProperties(request.index, request.ptr));
    case effBeginSetProgram:
      return truth(beginSetProgram());
    case effEndSetProgram:
      return truth(endSetProgram());
    case effBeginLoadBank:
      return beginLoadBank(request.ptr);
    case effBeginLoadProgram:
      return beginLoadProgram(request.ptr);
    default:
      return std::nullopt;
  }
}

// Events, busses and speakers, bypass, tail, and the set-up around a run of processing.
AudioEffectX::FamilyAnswer AudioEffectX::dispatchProcessing(const DispatchRequest& request) {
  switch (request.opcode) {
    case effProcessEvents:
      return processEvents(request.ptr);
    case effGetInputProperties:
      return truth(getInputProperties(request.index, request.ptr));
    case effGetOutputProperties:
      return truth(getOutputProperties(request.index, request.ptr));
    case effProcessVarIo:
      return truth(processVariableIo(request.ptr));
    case effSetSpeakerArrangement:
      return truth(setSpeakerArrangement(request.value, request.ptr));
    case effGetSpeakerArrangement:
      // value and ptr each carry the address of one of the host's arrangement pointers.
      getSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement**>(request.value),
                            static_cast<VstSpeakerArrangement**>(request.ptr));
      return 0;
    case effSetBypass:
      return truth(setBypass(request.value != 0));
    case effGetTailSize:
      return getTailSize();
    case effStartProcess:
      return startProcess();
    case effStopProcess:
      return stopProcess();
    case effSetTotalSampleToProcess:
      return setTotalSampleToProcess(request.value);
    case effSetPanLaw:
      return truth(setPanLaw(static_cast<VstInt32>(request.value), request.opt));
    case effSetProcessPrecision:
      return truth(setProcessPrecision(static_cast<VstInt32>(request.value)));
    default:
      return std::nullopt;
  }
}

// Who the effect is: its category, names and versions, its capabilities, and the plug-ins of a
// shell.
AudioEffectX::FamilyAnswer AudioEffectX::dispatchIdentity(const DispatchRequest& request) {
  char* text = static_cast<char*>(request.ptr);
  switch (request.opcode) {
    case effGetPlugCategory:
      return getPlugCategory();
    case effGetEffectName:
      return truth(getEffectName(text));
    case effGetVendorString:
      return truth(getVendorString(text));
    case effGetProductString:
      return truth(getProductString(text));
    case effGetVendorVersion:
      return getVendorVersion();
    case effCanDo:
      return canDo(text);
    case effGetVstVersion:
      return getVstVersion();
    case effShellGetNextPlugin:
      return getNextShellPlugin(text);
    default:
      return std::nullopt;
  }
}

// Keys and the knob mode, for the editor; without one each is answered 0.
AudioEffectX::FamilyAnswer AudioEffectX::dispatchEditorInput(const DispatchRequest& request) {
  const VstInt32 opcode = request.opcode;
  if (opcode != effEditKeyDown && opcode != effEditKeyUp && opcode != effSetEditKnobMode)
    return std::nullopt;
  if (!editor) return 0;
  if (opcode == effSetEditKnobMode)
    return truth(editor->setKnobMode(static_cast<VstInt32>(request.value)));
  VstKeyCode key = keyCodeFrom(request.index, request.value, request.opt);
  return truth(opcode == effEditKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key));
}

// MIDI programs, key names and channels, asked per channel (the index).
AudioEffectX::FamilyAnswer AudioEffectX::dispatchMidi(const DispatchRequest& request) {
  switch (request.opcode) {
    case effGetMidiProgramName:
      return getMidiProgramName(request.index, request.ptr);
    case effGetCurrentMidiProgram:
      return getCurrentMidiProgram(request.index, request.ptr);
    case effGetMidiProgramCategory:
      return getMidiProgramCategory(request.index, request.ptr);
    case effHasMidiProgramsChanged:
      return truth(hasMidiProgramsChanged(request.index));
    case effGetMidiKeyName:
      return truth(getMidiKeyName(request.index, request.ptr));
    case effGetNumMidiInputChannels:
      return getNumMidiInputChannels();
    case effGetNumMidiOutputChannels:
      return getNumMidiOutputChannels();
    default:
      return std::nullopt;
  }
}

// Offline processing of the host's files, and requests particular to a host.
AudioEffectX::FamilyAnswer AudioEffectX::dispatchOfflineAndVendor(const DispatchRequest& request) {
  const VstInt32 count = static_cast<VstInt32>(request.value);
  switch (request.opcode) {
    case effOfflineNotify:
      return truth(offlineNotify(request.ptr, count, request.index != 0));
    case effOfflinePrepare:
      return truth(offlinePrepare(request.ptr, count));
    case effOfflineRun:
      return truth(offlineRun(request.ptr, count));
    case effVendorSpecific:
      return vendorSpecific(request.index, request.value, request.ptr, request.opt);
    default:
      return std::nullopt;
  }
}

VstInt32 AudioEffectX::processEvents(void*) { return 0; }
// Every parameter of this effect can be automated, and the answer does not depend on the index a
// host asks about.
bool AudioEffectX::canBeAutomated(VstInt32) { return true; }
bool AudioEffectX::string2parameter(VstInt32, char*) { return false; }
bool AudioEffectX::getProgramNameIndexed(VstInt32, VstInt32, char*) { return false; }
bool AudioEffectX::getInputProperties(VstInt32, void*) { return false; }
bool AudioEffectX::getOutputProperties(VstInt32, void*) { return false; }
VstInt32 AudioEffectX::getPlugCategory() { return kPlugCategUnknown; }
bool AudioEffectX::offlineNotify(void*, VstInt32, bool) { return false; }
bool AudioEffectX::offlinePrepare(void*, VstInt32) { return false; }
bool AudioEffectX::offlineRun(void*, VstInt32) { return false; }
bool AudioEffectX::processVariableIo(void*) { return false; }
bool AudioEffectX::setSpeakerArrangement(VstIntPtr, void*) { return false; }
bool AudioEffectX::setBypass(bool) { return false; }
bool AudioEffectX::getEffectName(char*) { return false; }
bool AudioEffectX::getVendorString(char*) { return false; }
bool AudioEffectX::getProductString(char*) { return false; }
VstInt32 AudioEffectX::getVendorVersion() { return 0; }

VstIntPtr AudioEffectX::vendorSpecific(VstInt32 index, VstIntPtr value, void*, float opt) {
  // The one vendor request understood: a mouse-wheel step for the editor, opt being the distance.
  if (editor && index == kWheelVendorIndex && value == kWheelVendorValue)
    return truth(editor->onWheel(opt));
  return 0;
}

VstInt32 AudioEffectX::canDo(char*) { return 0; }
VstInt32 AudioEffectX::getTailSize() { return 0; }
bool AudioEffectX::getParameterProperties(VstInt32, void*) { return false; }
VstInt32 AudioEffectX::getVstVersion() { return kVstVersion; }
VstInt32 AudioEffectX::getMidiProgramName(VstInt32, void*) { return 0; }
// No MIDI programs: -1 says so.
VstInt32 AudioEffectX::getCurrentMidiProgram(VstInt32, void*) { return -1; }
VstInt32 AudioEffectX::getMidiProgramCategory(VstInt32, void*) { return 0; }
bool AudioEffectX::hasMidiProgramsChanged(VstInt32) { return false; }
bool AudioEffectX::getMidiKeyName(VstInt32, void*) { return false; }
bool AudioEffectX::beginSetProgram() { return false; }
bool AudioEffectX::endSetProgram() { return false; }

bool AudioEffectX::getSpeakerArrangement(VstSpeakerArrangement** inputs,
                                         VstSpeakerArrangement** outputs) {
  // A host that passes no address for one of them gets nothing written there.
  if (inputs) *inputs = nullptr;
  if (outputs) *outputs = nullptr;
  return false;
}

VstInt32 AudioEffectX::getNextShellPlugin(char*) { return 0; }
VstInt32 AudioEffectX::startProcess() { return 0; }
VstInt32 AudioEffectX::stopProcess() { return 0; }
VstIntPtr AudioEffectX::setTotalSampleToProcess(VstIntPtr value) { return value; }
bool AudioEffectX::setPanLaw(VstInt32, float) { return false; }
VstInt32 AudioEffectX::beginLoadBank(void*) { return 0; }
VstInt32 AudioEffectX::beginLoadProgram(void*) { return 0; }
bool AudioEffectX::setProcessPrecision(VstInt32) { return false; }
VstInt32 AudioEffectX::getNumMidiInputChannels() { return 0; }
VstInt32 AudioEffectX::getNumMidiOutputChannels() { return 0; }

bool AudioEffectX::beginEdit(VstInt32 index) {
  if (index < 0) return false;
  return callHost(audioMasterBeginEdit, index) != 0;
}

bool AudioEffectX::endEdit(VstInt32 index) {
  if (index < 0) return false;
  return callHost(audioMasterEndEdit, index) != 0;
}
