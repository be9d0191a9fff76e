/*
 * Turns dispatcher opcode numbers into text for reports, and says for a few opcodes how a call to
 * them must be shaped. opcodeName tries three things in turn: the table of named opcodes, then the
 * numbers that VST 2.4 retired, then the 0 to 79 range. Each number therefore gets exactly one of
 * four forms. opcodeShape starts from a default-constructed OpcodeShape and changes one field for
 * nine opcodes; every other opcode keeps the defaults.
 */
#include "tools/validate/OpcodeTable.h"

namespace {

// One row of the name table: an opcode's number and the name printed for it, which opcodeName
// compares against by number only.
struct NamedOpcode {
  VstInt32 number;
  const char* name;
};

// The opcodes the interface header names.
constexpr NamedOpcode kNames[] = {
    {effOpen, "effOpen"},
    {effClose, "effClose"},
    {effSetProgram, "effSetProgram"},
    {effGetProgram, "effGetProgram"},
    {effSetProgramName, "effSetProgramName"},
    {effGetProgramName, "effGetProgramName"},
    {effGetParamLabel, "effGetParamLabel"},
    {effGetParamDisplay, "effGetParamDisplay"},
    {effGetParamName, "effGetParamName"},
    {effSetSampleRate, "effSetSampleRate"},
    {effSetBlockSize, "effSetBlockSize"},
    {effMainsChanged, "effMainsChanged"},
    {effEditGetRect, "effEditGetRect"},
    {effEditOpen, "effEditOpen"},
    {effEditClose, "effEditClose"},
    {effEditIdle, "effEditIdle"},
    {effIdentify, "effIdentify"},
    {effGetChunk, "effGetChunk"},
    {effSetChunk, "effSetChunk"},
    {effProcessEvents, "effProcessEvents"},
    {effCanBeAutomated, "effCanBeAutomated"},
    {effString2Parameter, "effString2Parameter"},
    {effGetProgramNameIndexed, "effGetProgramNameIndexed"},
    {effGetInputProperties, "effGetInputProperties"},
    {effGetOutputProperties, "effGetOutputProperties"},
    {effGetPlugCategory, "effGetPlugCategory"},
    {effOfflineNotify, "effOfflineNotify"},
    {effOfflinePrepare, "effOfflinePrepare"},
    {effOfflineRun, "effOfflineRun"},
    {effProcessVarIo, "effProcessVarIo"},
    {effSetSpeakerArrangement, "effSetSpeakerArrangement"},
    {effSetBypass, "effSetBypass"},
    {effGetEffectName, "effGetEffectName"},
    {effGetVendorString, "effGetVendorString"},
    {effGetProductString, "effGetProductString"},
    {effGetVendorVersion, "effGetVendorVersion"},
    {effVendorSpecific, "effVendorSpecific"},
    {effCanDo, "effCanDo"},
    {effGetTailSize, "effGetTailSize"},
    {effGetParameterProperties, "effGetParameterProperties"},
    {effGetVstVersion, "effGetVstVersion"},
    {effEditKeyDown, "effEditKeyDown"},
    {effEditKeyUp, "effEditKeyUp"},
    {effSetEditKnobMode, "effSetEditKnobMode"},
    {effGetMidiProgramName, "effGetMidiProgramName"},
    {effGetCurrentMidiProgram, "effGetCurrentMidiProgram"},
    {effGetMidiProgramCategory, "effGetMidiProgramCategory"},
    {effHasMidiProgramsChanged, "effHasMidiProgramsChanged"},
    {effGetMidiKeyName, "effGetMidiKeyName"},
    {effBeginSetProgram, "effBeginSetProgram"},
    {effEndSetProgram, "effEndSetProgram"},
    {effGetSpeakerArrangement, "effGetSpeakerArrangement"},
    {effShellGetNextPlugin, "effShellGetNextPlugin"},
    {effStartProcess, "effStartProcess"},
    {effStopProcess, "effStopProcess"},
    {effSetTotalSampleToProcess, "effSetTotalSampleToProcess"},
    {effSetPanLaw, "effSetPanLaw"},
    {effBeginLoadBank, "effBeginLoadBank"},
    {effBeginLoadProgram, "effBeginLoadProgram"},
    {effSetProcessPrecision, "effSetProcessPrecision"},
    {effGetNumMidiInputChannels, "effGetNumMidiInputChannels"},
    {effGetNumMidiOutputChannels, "effGetNumMidiOutputChannels"},
};

}  // namespace

// Only nine opcodes differ from the default shape. Three are marked as not sent, effSetChunk's
// value is a byte count, the three offline opcodes take zero, and the two speaker-arrangement
// opcodes take a pointer.
OpcodeShape opcodeShape(VstInt32 opcode) {
  OpcodeShape shape;
  switch (opcode) {
    case effClose:
    case effEditGetRect:
    case effEditOpen:
      shape.sent = false;
      break;
    case effSetChunk:
      shape.value = OpcodeShape::Value::byteCount;
      break;
    case effOfflineNotify:
    case effOfflinePrepare:
    case effOfflineRun:
      shape.value = OpcodeShape::Value::zero;
      break;
    case effSetSpeakerArrangement:
    case effGetSpeakerArrangement:
      shape.value = OpcodeShape::Value::pointer;
      break;
    // Every other opcode gets the shape unchanged, including numbers outside the interface's
    // range.
    default:
      break;
  }
  return shape;
}

// Named opcodes come back as the name with the number in brackets; the other forms all begin with
// "opcode" and the number, so each text still carries the number.
std::string opcodeName(VstInt32 opcode) {
  // The name table is searched before the retired list, so a number in both would get its name and
  // not the retired note.
  for (const NamedOpcode& named : kNames)
    if (named.number == opcode)
      return std::string(named.name) + " (" + std::to_string(opcode) + ")";
  // VST 2.4 retired these numbers inside its range and gives them no name; hosts no longer send
  // them.
  for (VstInt32 retired : {28, 30, 31, 32, 36, 37, 43, 46, 53, 54, 55, 57})
    if (opcode == retired) return "opcode " + std::to_string(opcode) + " (retired in VST 2.4)";
  // This is reached only after both lookups fail. For example, 80 gives "opcode 80 (not in VST
  // 2.4)", and -1 gives "opcode -1 (not in VST 2.4)".
  if (opcode < 0 || opcode > 79) return "opcode " + std::to_string(opcode) + " (not in VST 2.4)";
  // A number within 0 to 79 that is neither named nor retired gets the bare form with no note.
  return "opcode " + std::to_string(opcode);
}
