// The state a host keeps in a project, saved from one effect and loaded into a fresh one. First
// several programs are renamed and given values of their own, each while it is the current one,
// as a user does. Then the project is saved as a host saves a bank: the current program, and for
// every program, switched to in turn, its name and its parameter values (with the plug-in's chunk
// too, when it keeps its state in one). The names and values given must be in what was saved, and
// what was saved must come back from the fresh effect after loading. A plug-in without programs has
// its parameter values alone saved and loaded. The same state is also written as a bank file
// (.fxb) by the host kit, read back and loaded into another fresh effect, which must give the
// same names (as far as the file has room for them) and values.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "hostkit/PluginPresets.h"
#include "hostkit/PresetError.h"
#include "hostkit/PresetFormat.h"
#include "tools/validate/CheckContext.h"
#include "tools/validate/CheckOutcomes.h"
#include "tools/validate/Checks.h"
#include "tools/validate/EffectInstance.h"
#include "tools/validate/TextAnswer.h"

namespace {

// Parameter values survive the trip as 32-bit floats; the plug-in may round them once.
constexpr float kValueTolerance = 1e-5f;
// Programs saved by switching to each, as a bank holds them; of more, the first ones are saved.
constexpr VstInt32 kMostSavedPrograms = 128;

struct ProgramState {
  std::string name;
  std::vector<float> values;
  std::vector<std::string> displays;  // what the plug-in shows for each value, with its label
};

struct ProjectState {
  VstIntPtr program = 0;
  std::vector<ProgramState> programs;     // switched to in turn
  std::vector<std::string> indexedNames;  // effGetProgramNameIndexed, empty where not answered
  std::vector<unsigned char> chunk;
};

// A program renamed and given values before saving, with the values the plug-in answered for
// them right after they were set.
struct GivenProgram {
  VstInt32 program = 0;
  ProgramState state;
};

std::string quoted(const std::string& text) { return "'" + text + "'"; }

std::string valueText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

std::string counted(std::size_t count, const std::string& what) {
  return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

std::string text(const EffectInstance& effect, VstInt32 opcode, VstInt32 index = 0) {
  TextAnswer answer = TextAnswer::ask(effect, opcode, index);
  if (!answer.problem.empty())
    throw CheckFailure("opcode " + std::to_string(opcode) + " " + answer.problem);
  return answer.text;
}

std::string parameterName(const EffectInstance& effect, std::size_t index) {
  TextAnswer name = TextAnswer::ask(effect, effGetParamName, static_cast<VstInt32>(index));
  return "parameter " + std::to_string(index) +
         (name.problem.empty() && !name.text.empty() ? " " + quoted(name.text) : "");
}

std::vector<unsigned char> chunkOf(const EffectInstance& effect) {
  std::optional<std::vector<unsigned char>> chunk = effect.kit().chunk(false);
  if (!chunk)
    throw CheckFailure("effGetChunk answers a size below 0, above " +
                       std::to_string(hostkit::PluginEffect::kMaxChunkBytes >> 20) +
                       " MiB, or without data");
  return *chunk;
}

VstInt32 savedPrograms(const EffectInstance& effect) {
  return std::min(effect.programCount(), kMostSavedPrograms);
}

void switchTo(const EffectInstance& effect, VstInt32 program) {
  effect.dispatch(effSetProgram, 0, program);
  VstIntPtr now = effect.dispatch(effGetProgram);
  if (now != program)
    throw CheckFailure("effGetProgram answers " + std::to_string(now) + " after effSetProgram(" +
                       std::to_string(program) + ")");
}

std::vector<float> currentValues(const EffectInstance& effect) {
  std::vector<float> values;
  for (VstInt32 i = 0; i < effect.parameterCount(); ++i) values.push_back(effect.getParameter(i));
  return values;
}

std::vector<std::string> currentDisplays(const EffectInstance& effect) {
  std::vector<std::string> displays;
  for (VstInt32 i = 0; i < effect.parameterCount(); ++i)
    displays.push_back(text(effect, effGetParamDisplay, i) + " " + text(effect, effGetParamLabel, i));
  return displays;
}

ProgramState currentProgram(const EffectInstance& effect) {
  return {text(effect, effGetProgramName), currentValues(effect), currentDisplays(effect)};
}

// The project as a host saves it: every program switched to in turn, then the current one again.
ProjectState save(const EffectInstance& effect) {
  ProjectState state;
  if (effect.programCount() == 0) {
    // Without programs a host keeps the parameter values alone: one unnamed program's worth.
    state.programs.push_back({"", currentValues(effect), currentDisplays(effect)});
    state.indexedNames.push_back("");
    if (effect.kit().keepsChunks()) state.chunk = chunkOf(effect);
    return state;
  }
  state.program = effect.dispatch(effGetProgram);
  for (VstInt32 program = 0; program < savedPrograms(effect); ++program) {
    switchTo(effect, program);
    state.programs.push_back(currentProgram(effect));
  }
  switchTo(effect, static_cast<VstInt32>(state.program));
  for (VstInt32 program = 0; program < savedPrograms(effect); ++program)
    state.indexedNames.push_back(text(effect, effGetProgramNameIndexed, program));
  if (effect.kit().keepsChunks()) state.chunk = chunkOf(effect);
  return state;
}

void load(const EffectInstance& effect, const ProjectState& state) {
  if (!state.chunk.empty()) {
    effect.kit().setChunk(state.chunk, false);
    return;
  }
  const bool programs = effect.programCount() > 0;
  for (std::size_t program = 0; program < state.programs.size(); ++program) {
    if (programs) {
      effect.dispatch(effSetProgram, 0, static_cast<VstIntPtr>(program));
      std::vector<char> name(state.programs[program].name.begin(),
                             state.programs[program].name.end());
      name.resize(kVstMaxProgNameLen, '\0');
      effect.dispatch(effSetProgramName, 0, 0, name.data());
    }
    const std::vector<float>& values = state.programs[program].values;
    for (std::size_t i = 0; i < values.size(); ++i)
      effect.setParameter(static_cast<VstInt32>(i), values[i]);
  }
  if (programs) effect.dispatch(effSetProgram, 0, state.program);
}

bool sameValue(float a, float b) { return std::fabs(a - b) <= kValueTolerance; }

// The names and values given to the renamed programs must be in the saved project: a plug-in
// that forgets them when another program is chosen loses them from every project a host saves.
void expectGivenInSaved(const EffectInstance& effect, const std::vector<GivenProgram>& given,
                        const ProjectState& saved) {
  const std::string when = " when the project is saved";
  for (const GivenProgram& program : given) {
    const std::string which = "program " + std::to_string(program.program);
    const ProgramState& kept = saved.programs[program.program];
    if (kept.name != program.state.name)
      throw CheckFailure(which + " is named " + quoted(kept.name) + when + ", was renamed " +
                         quoted(program.state.name) + " before other programs were chosen");
    const std::string& indexed = saved.indexedNames[program.program];
    if (!indexed.empty() && indexed != program.state.name)
      throw CheckFailure("effGetProgramNameIndexed names " + which + " " + quoted(indexed) + when +
                         ", was renamed " + quoted(program.state.name));
    for (std::size_t i = 0; i < program.state.values.size(); ++i)
      if (!sameValue(kept.values[i], program.state.values[i]))
        throw CheckFailure(which + "'s " + parameterName(effect, i) + " is " +
                           valueText(kept.values[i]) + when + ", was set to " +
                           valueText(program.state.values[i]) +
                           " before other programs were chosen");
  }
}

// A value that comes back other than it was saved still passes when the plug-in shows it the same:
// a switch saved as 0.3 ("off") may well come back as 0 ("off"). The first such value is noted.
// `route` begins the note: "" or "through the bank file: ".
void expectLoaded(CheckContext& context, const EffectInstance& effect, const ProjectState& saved,
                  const ProjectState& loaded, const std::string& route = "") {
  std::size_t judgedByDisplay = 0;
  std::string firstJudged;
  if (loaded.program != saved.program)
    throw CheckFailure("the program is " + std::to_string(loaded.program) + " after loading, was " +
                       std::to_string(saved.program));
  for (std::size_t program = 0; program < saved.programs.size(); ++program) {
    const std::string which = "program " + std::to_string(program);
    const ProgramState& before = saved.programs[program];
    const ProgramState& after = loaded.programs[program];
    if (after.name != before.name)
      throw CheckFailure(which + " is named " + quoted(after.name) + " after loading, was " +
                         quoted(before.name));
    if (loaded.indexedNames[program] != saved.indexedNames[program])
      throw CheckFailure("effGetProgramNameIndexed names " + which + " " +
                         quoted(loaded.indexedNames[program]) + " after loading, was " +
                         quoted(saved.indexedNames[program]));
    for (std::size_t i = 0; i < before.values.size(); ++i) {
      if (sameValue(after.values[i], before.values[i])) continue;
      const std::string value = which + "'s " + parameterName(effect, i) + " is " +
                                valueText(after.values[i]) + " (" + quoted(after.displays[i]) +
                                ") after loading, was " + valueText(before.values[i]) + " (" +
                                quoted(before.displays[i]) + ")";
      if (after.displays[i] != before.displays[i]) throw CheckFailure(value);
      if (judgedByDisplay++ == 0) firstJudged = value;
    }
  }
  if (judgedByDisplay > 0)
    context.note(route + counted(judgedByDisplay, "value") +
                 " came back as other numbers that the plug-in shows the same, judged by their "
                 "display; the first: " + firstJudged);
}

bool namesNoProgram(const EffectInstance& effect) {
  for (VstInt32 program = 0; program < savedPrograms(effect); ++program)
    if (!text(effect, effGetProgramNameIndexed, program).empty()) return false;
  return true;
}

// Sets every parameter to a random value; answers the values the plug-in reads back.
std::vector<float> giveValues(CheckContext& context, const EffectInstance& effect) {
  std::vector<float> values;
  for (VstInt32 i = 0; i < effect.parameterCount(); ++i) {
    effect.setParameter(i, std::uniform_real_distribution<float>(0.0f, 1.0f)(context.random()));
    values.push_back(effect.getParameter(i));
  }
  return values;
}

// Renames `program` while it is the current one and gives it random values, as a user does.
GivenProgram give(CheckContext& context, const EffectInstance& effect, VstInt32 program) {
  context.step("renaming program " + std::to_string(program) + " and setting its values");
  switchTo(effect, program);
  std::string before = text(effect, effGetProgramName);
  char name[kVstMaxProgNameLen] = {};
  std::snprintf(name, sizeof name, "Saved %d-%d", static_cast<int>(program),
                static_cast<int>(context.between(0, 999)));
  effect.dispatch(effSetProgramName, 0, 0, name);
  std::string after = text(effect, effGetProgramName);
  if (after != name) {
    if (before.empty() && after.empty() && namesNoProgram(effect))
      throw CheckSkipped(
          "the plug-in gives its programs no names: effGetProgramName answers an empty name, "
          "also after effSetProgramName, and effGetProgramNameIndexed names none");
    throw CheckFailure("effSetProgramName(" + quoted(name) + ") leaves program " +
                       std::to_string(program) + " named " + quoted(after));
  }
  return {program, {name, giveValues(context, effect), currentDisplays(effect)}};
}

// Several programs in a random order; the last of them is the current one when the project is
// saved.
std::vector<VstInt32> programsToGive(CheckContext& context, const EffectInstance& effect) {
  std::vector<VstInt32> programs(static_cast<std::size_t>(savedPrograms(effect)));
  std::iota(programs.begin(), programs.end(), 0);
  std::shuffle(programs.begin(), programs.end(), context.random());
  programs.resize(std::min(programs.size(), static_cast<std::size_t>(context.scaled(3))));
  return programs;
}

// The effect's bank file as a host writes it.
std::vector<unsigned char> bankFileOf(const EffectInstance& effect) {
  try {
    return hostkit::serialisePresetFile(hostkit::takeBank(effect.kit()));
  } catch (const hostkit::PresetError& error) {
    throw CheckFailure(std::string("writing the bank file: ") + error.what());
  }
}

// What the bank file gives back: the saved state with the names cut to the file's room.
ProjectState asBankFileKeepsIt(ProjectState state) {
  auto cut = [](std::string& name) {
    name.resize(std::min(name.size(), std::size_t{hostkit::PresetFile::kNameBytes - 1}));
  };
  for (ProgramState& program : state.programs) cut(program.name);
  for (std::string& name : state.indexedNames) cut(name);
  return state;
}

// Reads the bank file as a host reads it and loads it into a fresh effect, which must give back
// the saved state. Answers whether the file holds a chunk.
bool expectBankFileLoads(CheckContext& context, const std::vector<unsigned char>& file,
                         const ProjectState& saved) {
  context.step("loading the bank file into another fresh effect");
  EffectInstance third(context.module());
  third.start(44100.0f, 512);
  hostkit::PresetFile bank;
  try {
    bank = hostkit::parsePresetFile(file);
    hostkit::loadPreset(third.kit(), bank, false);
  } catch (const hostkit::PresetError& error) {
    throw CheckFailure(std::string("the bank file written from the effect ") + error.what());
  }
  context.step("reading the state the bank file gave");
  const std::string route = "through the bank file: ";
  try {
    expectLoaded(context, third, asBankFileKeepsIt(saved), save(third), route);
  } catch (const CheckFailure& failure) {
    throw CheckFailure(route + failure.what());
  }
  return bank.opaque;
}

}  // namespace

std::string checkStateRoundTrip(CheckContext& context) {
  ProjectState saved;
  std::vector<unsigned char> bank;
  std::vector<GivenProgram> given;
  std::size_t parameters = 0;
  VstInt32 programCount = 0;
  {
    EffectInstance first(context.module());
    programCount = first.programCount();
    parameters = static_cast<std::size_t>(first.parameterCount());
    first.start(44100.0f, 512);
    if (programCount == 0) {
      context.step("setting the parameter values");
      given.push_back({0, {"", giveValues(context, first), currentDisplays(first)}});
    }
    for (VstInt32 program : programsToGive(context, first))
      given.push_back(give(context, first, program));
    context.step("saving the first effect's state");
    saved = save(first);
    expectGivenInSaved(first, given, saved);
    context.step("writing the first effect's bank file");
    bank = bankFileOf(first);
  }
  context.step("loading the state into a fresh effect");
  EffectInstance second(context.module());
  second.start(44100.0f, 512);
  load(second, saved);
  context.step("reading the fresh effect's state");
  expectLoaded(context, second, saved, save(second));
  second.close();
  const bool bankChunk = expectBankFileLoads(context, bank, saved);
  const std::string chunk = saved.chunk.empty() ? "" : " through the plug-in's chunk";
  const std::string bankFile = "; so was a bank file of " + counted(bank.size(), "byte") +
                               (bankChunk ? " ('FBCh')" : " ('FxBk')");
  if (programCount == 0)
    return "the plug-in has no programs: " + counted(parameters, "parameter value") +
           " given, saved and loaded into a fresh effect" + chunk + bankFile;
  std::string renamed;
  for (const GivenProgram& program : given)
    renamed += (renamed.empty() ? "" : ", ") + std::to_string(program.program);
  std::string programs = saved.programs.size() == static_cast<std::size_t>(programCount)
                             ? counted(saved.programs.size(), "program")
                             : "the first " + std::to_string(saved.programs.size()) + " of " +
                                   counted(static_cast<std::size_t>(programCount), "program");
  return (given.size() == 1 ? "program " : "programs ") + renamed +
         " renamed and given values of their own; the current program and the name and " +
         counted(parameters, "parameter value") + " of each of " + programs +
         " saved and loaded into a fresh effect" + chunk + bankFile;
}
