// Program (.fxp) and bank (.fxb) files in the host kit: the reader and writer on small hand-made
// files, every way a file can be cut short or damaged, and loading files into the built plug-in
// and taking them from it. Natively with lumivane.so, under Wine with Lumivane.dll.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "hostkit/BaseHost.h"
#include "hostkit/PluginEffect.h"
#include "hostkit/PluginModule.h"
#include "hostkit/PluginPresets.h"
#include "hostkit/PresetError.h"
#include "hostkit/PresetFormat.h"

namespace {

using hostkit::PresetFile;
using Bytes = std::vector<unsigned char>;

// Bytes from hexadecimal digits; spaces separate fields for the reader's eye.
Bytes hex(const std::string& digits) {
  Bytes bytes;
  std::string pair;
  for (char digit : digits) {
    if (digit == ' ') continue;
    pair += digit;
    if (pair.size() == 2) {
      bytes.push_back(static_cast<unsigned char>(std::stoi(pair, nullptr, 16)));
      pair.clear();
    }
  }
  return bytes;
}

Bytes zeros(std::size_t count) { return Bytes(count, 0); }

Bytes join(std::initializer_list<Bytes> parts) {
  Bytes bytes;
  for (const Bytes& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
  return bytes;
}

// A name field: the text, then zeros to 28 bytes.
Bytes name(const std::string& text) {
  Bytes bytes(text.begin(), text.end());
  bytes.resize(28, 0);
  return bytes;
}

// A program file for the plug-in 'LvGn' version 7: program "Quiet", values 0.5 and 0.25.
const Bytes kProgramFile =
    join({hex("43636E4B 00000038 4678436B 00000001 4C76476E 00000007 00000002"), name("Quiet"),
          hex("3F000000 3E800000")});

// A version 2 bank for the same plug-in, current program 1: "Unity" at 1, "Quiet" at 0.5.
const Bytes kBankFile = join(
    {hex("43636E4B 0000010C 4678426B 00000002 4C76476E 00000007 00000002 00000001"), zeros(124),
     hex("43636E4B 00000034 4678436B 00000001 4C76476E 00000007 00000001"), name("Unity"),
     hex("3F800000"), hex("43636E4B 00000034 4678436B 00000001 4C76476E 00000007 00000001"),
     name("Quiet"), hex("3F000000")});

// A program chunk file (3 parameters, "Chunked", 5 bytes) and a version 1 bank chunk file
// (4 programs, 3 bytes).
const Bytes kProgramChunkFile =
    join({hex("43636E4B 00000039 46504368 00000001 4C76476E 00000007 00000003"), name("Chunked"),
          hex("00000005 0102030405")});
const Bytes kBankChunkFile =
    join({hex("43636E4B 0000009B 46424368 00000001 4C76476E 00000007 00000004"), zeros(128),
          hex("00000003 0A0B0C")});

// The message of the PresetError that `action` throws, or "" when it throws none.
std::string presetErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const hostkit::PresetError& error) {
    return error.what();
  }
  return "";
}

std::string parseError(const Bytes& bytes) {
  return presetErrorOf([&] { hostkit::parsePresetFile(bytes); });
}

// --- Reading and writing -------------------------------------------------------------------

TEST(PresetFormat, AProgramFileIsReadFieldByField) {
  PresetFile file = hostkit::parsePresetFile(kProgramFile);
  EXPECT_EQ(file.kind, PresetFile::Kind::program);
  EXPECT_FALSE(file.opaque);
  EXPECT_EQ(file.formatVersion, 1);
  EXPECT_EQ(file.uniqueId, fourCharacters('L', 'v', 'G', 'n'));
  EXPECT_EQ(file.pluginVersion, 7);
  EXPECT_EQ(file.parameterCount, 2);
  ASSERT_EQ(file.programs.size(), 1u);
  EXPECT_EQ(file.programs[0].name, "Quiet");
  EXPECT_EQ(file.programs[0].values, (std::vector<float>{0.5f, 0.25f}));
}

TEST(PresetFormat, ABankFileIsReadFieldByField) {
  PresetFile file = hostkit::parsePresetFile(kBankFile);
  EXPECT_EQ(file.kind, PresetFile::Kind::bank);
  EXPECT_FALSE(file.opaque);
  EXPECT_EQ(file.formatVersion, 2);
  EXPECT_EQ(file.uniqueId, fourCharacters('L', 'v', 'G', 'n'));
  EXPECT_EQ(file.pluginVersion, 7);
  EXPECT_EQ(file.programCount, 2);
  EXPECT_EQ(file.currentProgram, 1);
  ASSERT_EQ(file.programs.size(), 2u);
  EXPECT_EQ(file.programs[0].name, "Unity");
  EXPECT_EQ(file.programs[0].values, std::vector<float>{1.0f});
  EXPECT_EQ(file.programs[1].name, "Quiet");
  EXPECT_EQ(file.programs[1].values, std::vector<float>{0.5f});
}

TEST(PresetFormat, ChunkFilesAreReadFieldByField) {
  PresetFile program = hostkit::parsePresetFile(kProgramChunkFile);
  EXPECT_EQ(program.kind, PresetFile::Kind::program);
  EXPECT_TRUE(program.opaque);
  EXPECT_EQ(program.parameterCount, 3);
  ASSERT_EQ(program.programs.size(), 1u);
  EXPECT_EQ(program.programs[0].name, "Chunked");
  EXPECT_TRUE(program.programs[0].values.empty());
  EXPECT_EQ(program.chunk, hex("0102030405"));

  PresetFile bank = hostkit::parsePresetFile(kBankChunkFile);
  EXPECT_EQ(bank.kind, PresetFile::Kind::bank);
  EXPECT_TRUE(bank.opaque);
  EXPECT_EQ(bank.formatVersion, 1);
  EXPECT_EQ(bank.programCount, 4);
  EXPECT_TRUE(bank.programs.empty());
  EXPECT_EQ(bank.chunk, hex("0A0B0C"));
}

// The writer fills every field as the hand-made files have them, byte size included.
TEST(PresetFormat, WritingWhatWasReadGivesTheSameBytes) {
  for (const Bytes* fixture : {&kProgramFile, &kBankFile, &kProgramChunkFile, &kBankChunkFile})
    EXPECT_EQ(hostkit::serialisePresetFile(hostkit::parsePresetFile(*fixture)), *fixture);
}

TEST(PresetFormat, WrittenFilesAreReadBackExactly) {
  PresetFile bank;
  bank.kind = PresetFile::Kind::bank;
  bank.formatVersion = 2;
  bank.uniqueId = -5;
  bank.pluginVersion = 2000;
  bank.currentProgram = 2;
  // Values that a decimal round trip would not keep, the ends of the range, and values outside
  // it, which some plug-ins give and which are kept as they are.
  bank.programs = {{"", {0.0f, 1.0f, 0.1f}},
                   {"A name of 27 characters...", {1e-30f, 0.3f, 0.7f}},
                   {"Third", {0.333333343f, 1.5f, -5e-45f}}};
  PresetFile read = hostkit::parsePresetFile(hostkit::serialisePresetFile(bank));
  EXPECT_EQ(read.uniqueId, -5);
  EXPECT_EQ(read.pluginVersion, 2000);
  EXPECT_EQ(read.currentProgram, 2);
  ASSERT_EQ(read.programs.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(read.programs[i].name, bank.programs[i].name);
    EXPECT_EQ(0, std::memcmp(read.programs[i].values.data(), bank.programs[i].values.data(),
                             3 * sizeof(float)));
  }
  // A name longer than the file's room keeps its first 27 characters and a terminating zero.
  PresetFile program;
  program.programs = {{std::string(40, 'n'), {}}};
  Bytes written = hostkit::serialisePresetFile(program);
  EXPECT_EQ(written.size(), 56u);
  EXPECT_EQ(written[55], 0);
  EXPECT_EQ(hostkit::parsePresetFile(written).programs[0].name, std::string(27, 'n'));
}

TEST(PresetFormat, TheByteSizeFieldAndBytesPastTheCountsAreNotChecked) {
  Bytes odd = kBankFile;
  odd[4] = 0x7F;  // a byte size far beyond the file
  odd.insert(odd.end(), {1, 2, 3});
  PresetFile file = hostkit::parsePresetFile(odd);
  EXPECT_EQ(file.programs.size(), 2u);
  EXPECT_EQ(file.programs[1].name, "Quiet");
}

// A name that fills its 28 bytes without a zero is read whole, never past its field.
TEST(PresetFormat, ANameWithoutATerminatorEndsAtItsField) {
  Bytes full = kProgramFile;
  std::memset(full.data() + 28, 'x', 28);
  EXPECT_EQ(hostkit::parsePresetFile(full).programs[0].name, std::string(28, 'x'));
}

// Every prefix of a good file is cut short somewhere, and is refused saying so.
TEST(PresetFormat, EveryTruncatedFileIsRefused) {
  for (const Bytes* fixture : {&kProgramFile, &kBankFile, &kProgramChunkFile, &kBankChunkFile}) {
    for (std::size_t length = 0; length < fixture->size(); ++length) {
      SCOPED_TRACE(length);
      Bytes cut(fixture->begin(), fixture->begin() + static_cast<std::ptrdiff_t>(length));
      const std::string message = parseError(cut);
      EXPECT_EQ(message.find("is cut short: "), 0u) << message;
      EXPECT_NE(message.find("it ends at byte " + std::to_string(length) + ", inside "),
                std::string::npos)
          << message;
    }
  }
}

// The fixture with the 4 bytes at `offset` replaced.
Bytes patched(const Bytes& fixture, std::size_t offset, const std::string& word) {
  Bytes bytes = fixture;
  Bytes replacement = hex(word);
  std::copy(replacement.begin(), replacement.end(),
            bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  return bytes;
}

struct DamagedFile {
  const char* what;
  Bytes bytes;
  std::string message;
};

TEST(PresetFormat, DamagedFilesAreRefusedWithTheirReason) {
  const DamagedFile cases[] = {
      {"another format", patched(kProgramFile, 0, "52494646"),
       "is no program or bank file: it starts with 'RIFF' (0x52494646), not 'CcnK'"},
      {"an unknown kind", patched(kProgramFile, 8, "46785858"),
       "is of the unknown kind 'FxXX' (0x46785858) (program files are 'FxCk' or 'FPCh', banks "
       "'FxBk' or 'FBCh')"},
      {"a program file of version 2", patched(kProgramFile, 12, "00000002"),
       "has format version 2; program files have version 1"},
      {"a bank of version 3", patched(kBankFile, 12, "00000003"),
       "has format version 3; banks have version 1 or 2"},
      {"a bank of version 0", patched(kBankChunkFile, 12, "00000000"),
       "has format version 0; banks have version 1 or 2"},
      {"a negative count of parameters", patched(kProgramFile, 24, "FFFFFFFF"),
       "declares -1 parameters"},
      {"more parameters than the file holds", patched(kProgramFile, 24, "7FFFFFFF"),
       "is cut short: it ends at byte 64, inside the values of its 2147483647 parameters "
       "(8589934588 bytes from byte 56)"},
      {"more programs than the bank holds", patched(kBankFile, 24, "00000003"),
       "is cut short: it ends at byte 276, inside the records of its 3 programs (168 bytes from "
       "byte 156)"},
      {"a huge count of programs", patched(kBankFile, 24, "40000000"),
       "is cut short: it ends at byte 276, inside the records of its 1073741824 programs"},
      {"a chunk larger than the file", patched(kProgramChunkFile, 56, "00001000"),
       "is cut short: it ends at byte 65, inside its chunk of 4096 bytes (4096 bytes from byte "
       "60)"},
      {"a negative chunk size", patched(kBankChunkFile, 156, "80000000"),
       "declares -2147483648 chunk bytes"},
      {"a value that is no number", patched(kProgramFile, 60, "7FC00000"),
       "has parameter 1's value nan, which no plug-in takes"},
      {"an infinite value", patched(kBankFile, 156 + 56, "FF800000"),
       "has parameter 0's value -inf, which no plug-in takes (in program 0 of the bank)"},
      {"a bank's program of another format", patched(kBankFile, 156 + 60, "52494646"),
       "is no program or bank file: it starts with 'RIFF' (0x52494646), not 'CcnK' (in program 1 "
       "of the bank)"},
      {"a bank's program that is a chunk", patched(kBankFile, 156 + 8, "46504368"),
       "is of the kind 'FPCh' (0x46504368), not 'FxCk' (in program 0 of the bank)"},
      {"a bank's program of version 2", patched(kBankFile, 156 + 60 + 12, "00000002"),
       "has format version 2; program records have version 1 (in program 1 of the bank)"},
  };
  for (const DamagedFile& damaged : cases) {
    SCOPED_TRACE(damaged.what);
    const std::string message = parseError(damaged.bytes);
    EXPECT_EQ(message.find(damaged.message), 0u) << message;
  }
}

// --- Loading into a plug-in and taking from it -----------------------------------------------

class PluginPresets : public ::testing::Test {
 protected:
  // Program 3 named and given values, program 5 current.
  void giveState(const hostkit::PluginEffect& effect) {
    effect.setProgram(3);
    effect.setProgramName("Third");
    for (VstInt32 i = 0; i < 6; ++i) effect.setParameter(i, 0.1f * static_cast<float>(i) + 0.05f);
    effect.setProgram(5);
    effect.setParameter(2, 0.3f);
  }
  // Every program's name and values, and the current program; taking a bank is read-only.
  PresetFile stateOf(const hostkit::PluginEffect& effect) { return hostkit::takeBank(effect); }

  hostkit::BaseHost host;
  hostkit::PluginModule module{LUMIVANE_PLUGIN_PATH};
};

void expectSameState(const PresetFile& a, const PresetFile& b) {
  EXPECT_EQ(a.currentProgram, b.currentProgram);
  ASSERT_EQ(a.programs.size(), b.programs.size());
  for (std::size_t i = 0; i < a.programs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a.programs[i].name, b.programs[i].name);
    EXPECT_EQ(a.programs[i].values, b.programs[i].values);  // exact floats
  }
}

TEST_F(PluginPresets, ABankAndAProgramGoFromOneEffectIntoAFreshOneExactly) {
  Bytes bank, program;
  PresetFile before;
  {
    hostkit::PluginEffect first(module, host);
    giveState(first);
    before = stateOf(first);
    EXPECT_EQ(before.currentProgram, 5);
    EXPECT_EQ(first.program(), 5);  // taking the bank chose the current program again
    bank = hostkit::serialisePresetFile(hostkit::takeBank(first));
    first.setProgram(3);
    program = hostkit::serialisePresetFile(hostkit::takeProgram(first));
  }
  hostkit::PluginEffect second(module, host);
  hostkit::loadPreset(second, hostkit::parsePresetFile(bank), false);
  expectSameState(stateOf(second), before);

  hostkit::PluginEffect third(module, host);
  third.setProgram(9);
  hostkit::loadPreset(third, hostkit::parsePresetFile(program), false);
  EXPECT_EQ(third.program(), 9);
  EXPECT_EQ(third.programName(), "Third");
  for (VstInt32 i = 0; i < 6; ++i)
    EXPECT_EQ(third.parameter(i), 0.1f * static_cast<float>(i) + 0.05f);
}

// A version 1 bank records no current program: the one that was current stays so.
TEST_F(PluginPresets, AVersion1BankKeepsTheCurrentProgram) {
  hostkit::PluginEffect first(module, host);
  giveState(first);
  PresetFile bank = hostkit::takeBank(first);
  bank.formatVersion = 1;
  hostkit::PluginEffect second(module, host);
  second.setProgram(11);
  hostkit::loadPreset(second, hostkit::parsePresetFile(hostkit::serialisePresetFile(bank)), false);
  EXPECT_EQ(second.program(), 11);
  second.setProgram(3);
  EXPECT_EQ(second.programName(), "Third");
}

struct Misfit {
  const char* what;
  std::function<void(PresetFile&)> change;
  std::string message;
  bool otherPlugin = false;
};

// A file that does not fit is refused before anything is loaded: the effect keeps its state.
TEST_F(PluginPresets, FilesThatDoNotFitAreRefusedAndChangeNothing) {
  hostkit::PluginEffect effect(module, host);
  giveState(effect);
  const PresetFile good = hostkit::takeBank(effect);
  const Misfit misfits[] = {
      {"another plug-in's", [](PresetFile& f) { f.uniqueId = fourCharacters('L', 'v', 'G', 'n'); },
       "was made for another plug-in: its unique ID is 'LvGn' (0x4C76476E), this plug-in's is "
       "0x3E51A7C2",
       true},
      {"more programs", [](PresetFile& f) { f.programs.resize(17, f.programs[0]); },
       "holds 17 programs, but the plug-in has 16"},
      {"fewer parameters in one program", [](PresetFile& f) { f.programs[7].values.resize(5); },
       "holds values for 5 parameters in program 7, but the plug-in has 6 parameters"},
      {"a current program it lacks", [](PresetFile& f) { f.currentProgram = 16; },
       "records program 16 as the current one, but the plug-in has programs 0 to 15"},
      {"a chunk",
       [](PresetFile& f) {
         f.opaque = true;
         f.chunk = {1, 2};
       },
       "holds the state of a plug-in that keeps its programs in a chunk, which this plug-in does "
       "not take"},
  };
  for (const Misfit& misfit : misfits) {
    SCOPED_TRACE(misfit.what);
    PresetFile file = good;
    for (PresetFile::Program& program : file.programs)
      for (float& value : program.values) value = 1.0f - value;  // would change every value
    misfit.change(file);
    bool otherPlugin = false;
    std::string message = presetErrorOf([&] {
      try {
        hostkit::loadPreset(effect, file, false);
      } catch (const hostkit::PresetError& error) {
        otherPlugin = error.otherPlugin;
        throw;
      }
    });
    EXPECT_EQ(message, misfit.message);
    EXPECT_EQ(otherPlugin, misfit.otherPlugin);
    expectSameState(stateOf(effect), good);
  }
  // A program file with values for other parameters, and one of another plug-in, likewise.
  PresetFile program = hostkit::takeProgram(effect);
  program.programs[0].values.push_back(0.5f);
  EXPECT_EQ(presetErrorOf([&] { hostkit::loadPreset(effect, program, false); }),
            "holds values for 7 parameters, but the plug-in has 6 parameters");
  expectSameState(stateOf(effect), good);
}

TEST_F(PluginPresets, ForceLoadsAnotherPluginsFileThatFits) {
  hostkit::PluginEffect effect(module, host);
  PresetFile program = hostkit::takeProgram(effect);
  program.uniqueId = 1234;
  program.programs[0] = {"Borrowed", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}};
  EXPECT_NE(presetErrorOf([&] { hostkit::loadPreset(effect, program, false); }), "");
  EXPECT_EQ(presetErrorOf([&] { hostkit::loadPreset(effect, program, true); }), "");
  EXPECT_EQ(effect.programName(), "Borrowed");
  EXPECT_EQ(effect.parameter(0), 0.5f);
}

}  // namespace
