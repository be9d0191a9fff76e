#pragma once
#include <string>
#include <vector>

#include "host/VstInterface.h"

namespace hostkit {

// What a VST 2 program file (.fxp) or bank file (.fxb) holds. A program file holds one program:
// its name and its parameter values ("FxCk"), or its name and the plug-in's program chunk
// ("FPCh"). A bank file holds every program's name and values ("FxBk"), or the plug-in's bank
// chunk ("FBCh").
struct PresetFile {
  enum class Kind { program, bank };

  struct Program {
    std::string name;
    // As the plug-in gave them (hosts send 0 to 1); empty in a program chunk file.
    std::vector<float> values;
  };

  // The room for a name in the file: 27 characters and a terminating zero are written.
  static constexpr int kNameBytes = 28;

  Kind kind = Kind::program;
  bool opaque = false;         // a chunk (FPCh, FBCh) rather than names and values (FxCk, FxBk)
  VstInt32 formatVersion = 1;  // 1 for program files; 1 or 2 for banks
  VstInt32 uniqueId = 0;       // of the plug-in the file was made for
  VstInt32 pluginVersion = 0;  // the record's version of that plug-in
  // The counts of the file's header. Reading fills them; writing takes the lists' sizes for
  // FxCk and FxBk, and these for the chunk forms, which record the plug-in's counts.
  VstInt32 parameterCount = 0;  // program files
  VstInt32 programCount = 0;    // bank files
  VstInt32 currentProgram = 0;  // what a version 2 bank records as the current program
  // A program file: its one program (without values when opaque). FxBk: every program. FBCh:
  // none.
  std::vector<Program> programs;
  std::vector<unsigned char> chunk;  // FPCh, FBCh
};

}  // namespace hostkit
