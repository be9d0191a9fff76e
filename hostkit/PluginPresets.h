#pragma once
#include "hostkit/PresetFile.h"

namespace hostkit {

class PluginEffect;

// The most programs and parameters a plug-in may declare for its programs to be taken into a
// file: far beyond any real plug-in, well short of what would exhaust memory.
constexpr VstInt32 kMostPresetEntries = 65536;

// Programs taken from a plug-in and loaded into one as hosts exchange them in program and bank
// files. A plug-in that keeps its programs in chunks (effFlagsProgramChunks) is saved and loaded
// through its chunk; any other through its program names and parameter values.

// The current program as a program file: the plug-in's program chunk (effGetChunk, index 1) and
// the program's name, or its name and parameter values. Throws PresetError when the plug-in gives
// no usable chunk or declares more parameters than kMostPresetEntries.
PresetFile takeProgram(const PluginEffect& effect);

// Every program as a version 2 bank that records the current program: the plug-in's bank chunk
// (effGetChunk, index 0), or the name and parameter values of each program, switched to in turn;
// the program that was current is chosen again afterwards. A plug-in without programs gives a
// bank of one program, its current values. Throws PresetError as takeProgram does.
PresetFile takeBank(const PluginEffect& effect);

// Throws PresetError, whose message reads after the file's name, when the file cannot be loaded
// into the plug-in: it was made for another plug-in (its unique ID differs; `otherPlugin` is set,
// and `force` lets it pass), it holds values for another number of parameters, more programs than
// the plug-in has, a chunk for a plug-in that takes none, or a current program the plug-in lacks.
void checkPresetFits(const PluginEffect& effect, const PresetFile& file, bool force);

// Loads the file after checkPresetFits, so that a file that does not fit changes nothing. A
// program file goes into the current program: the chunk (effSetChunk, index 1), or the name and
// values. A bank goes into the programs it holds, from program 0: the chunk (effSetChunk, index 0),
// or each program's name and values with the program chosen; then the current program is the one
// a version 2 bank records, else the one that was current. A plug-in without programs takes the
// values of a bank's only program.
void loadPreset(const PluginEffect& effect, const PresetFile& file, bool force);

}  // namespace hostkit
