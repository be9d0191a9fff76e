// lumivane-render's bank and program files: --bank, --preset, --program-name, --save-bank,
// --save-preset and --force, run as a user runs them, with the files judged through the host
// kit's reader. Round trips go through Lumivane, the test plug-in in both of its ways of keeping
// programs, and third-party plug-ins where they are installed.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "hostkit/PresetFile.h"
#include "hostkit/PresetFormat.h"
#include "tests/support/RenderToolFixture.h"
#include "tests/tools/AudioFiles.h"

namespace {

using hostkit::PresetFile;

class RenderPresets : public RenderToolFixture {
 protected:
  void TearDown() override {
    for (const char* name :
         {"LUMIVANE_GAIN_PROGRAMS", "LUMIVANE_GAIN_PARAMETERS", "LUMIVANE_GAIN_CHUNKS"})
      unsetenv(name);
    RenderToolFixture::TearDown();
  }

  std::string quoted(const std::string& name) const { return "'" + path(name) + "'"; }
  PresetFile read(const std::string& name) const { return hostkit::readPresetFile(path(name)); }
  bool exists(const std::string& name) const {
    struct stat status {};
    return stat(path(name).c_str(), &status) == 0;
  }
  // The lines of --info from "Parameters:" to the end of the programs' list.
  std::string settingsShown(const std::string& options, const std::string& library) {
    ToolRun run = render("--info " + options + " '" + library + "'");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::size_t start = run.out.find("Parameters:");
    std::size_t end = run.out.find("Loaded the");
    return run.out.substr(start, end == std::string::npos ? end : end - start);
  }

  std::string gain = LUMIVANE_GAIN_PLUGIN;
};

void expectProgram(const PresetFile::Program& program, const std::string& name,
                   const std::vector<float>& values) {
  EXPECT_EQ(program.name, name);
  EXPECT_EQ(program.values, values);  // exact floats
}

const std::vector<float> kDefaults = {0.0f, 0.5f, 1.0f, 0.0f, 1.0f, 1.0f};

TEST_F(RenderPresets, WithoutAnInputFileTheToolOnlySaves) {
  ToolRun run = render(
      "--program 3 --program-name 'Haas 10 ms' --param PreDelay=0.333 "
      "--param 1=0.1 --save-bank a.fxb --save-preset a.fxp '" +
      plugin + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("Wrote the program file 'a.fxp' (program 'Haas 10 ms', 6 parameter "
                         "values)\nWrote the bank file 'a.fxb' (16 programs, current program 3)"),
            std::string::npos)
      << run.out;
  EXPECT_FALSE(exists("lumivane-out.wav"));

  PresetFile bank = read("a.fxb");
  EXPECT_EQ(bank.kind, PresetFile::Kind::bank);
  EXPECT_EQ(bank.formatVersion, 2);
  EXPECT_EQ(bank.uniqueId, 0x3E51A7C2);
  EXPECT_EQ(bank.currentProgram, 3);
  ASSERT_EQ(bank.programs.size(), 16u);
  const std::vector<float> given = {0.333f, 0.1f, 1.0f, 0.0f, 1.0f, 1.0f};
  for (std::size_t i = 0; i < 16; ++i)
    expectProgram(bank.programs[i], i == 3 ? "Haas 10 ms" : "Default", i == 3 ? given : kDefaults);
  PresetFile program = read("a.fxp");
  EXPECT_EQ(program.kind, PresetFile::Kind::program);
  expectProgram(program.programs.at(0), "Haas 10 ms", given);
}

// Loaded into a fresh process and saved again, the files come back byte for byte: the same names,
// values and current program.
TEST_F(RenderPresets, SavedFilesLoadIntoAFreshProcessExactly) {
  ASSERT_EQ(render("--program 6 --program-name Sixth --param 0=0.1 --param 5=0.7 --save-bank "
                   "a.fxb --save-preset a.fxp '" +
                   plugin + "'")
                .exitCode,
            0);
  ToolRun bank = render("--bank a.fxb --save-bank b.fxb '" + plugin + "'");
  ASSERT_EQ(bank.exitCode, 0) << bank.err;
  EXPECT_EQ(readFile(path("b.fxb")), readFile(path("a.fxb")));
  ToolRun program = render("--preset a.fxp --save-preset b.fxp '" + plugin + "'");
  ASSERT_EQ(program.exitCode, 0) << program.err;
  EXPECT_EQ(readFile(path("b.fxp")), readFile(path("a.fxp")));

  // The program file goes into the current program, whichever it is.
  ASSERT_EQ(render("--program 9 --preset a.fxp --save-bank c.fxb '" + plugin + "'").exitCode, 0);
  PresetFile c = read("c.fxb");
  EXPECT_EQ(c.currentProgram, 9);
  expectProgram(c.programs.at(9), "Sixth", {0.1f, 0.5f, 1.0f, 0.0f, 1.0f, 0.7f});
  expectProgram(c.programs.at(6), "Default", kDefaults);

  // --info lists the programs loaded, the current one marked.
  ToolRun info = render("--info --bank a.fxb '" + plugin + "'");
  ASSERT_EQ(info.exitCode, 0) << info.err;
  EXPECT_NE(info.out.find("  6 Sixth (current)\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("  0 PreDelay = 0.10 ms (0.1)\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Loaded the bank file 'a.fxb' (16 programs, current program 6)"),
            std::string::npos)
      << info.out;
}

// A bank edited one program at a time, as a factory bank is made: --bank, then --program, then
// --program-name and --param, saved as a new bank.
TEST_F(RenderPresets, ABankIsEditedOneProgramAtATime) {
  ASSERT_EQ(
      render("--program 1 --program-name First --param Wet=0.5 --save-bank in.fxb '" + plugin + "'")
          .exitCode,
      0);
  ToolRun run = render(
      "--bank in.fxb --program 3 --program-name 'Haas 10 ms' --param "
      "PreDelay=0.25 --param Expression=0.125 --save-bank out.fxb '" +
      plugin + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  PresetFile out = read("out.fxb");
  EXPECT_EQ(out.currentProgram, 3);
  expectProgram(out.programs.at(1), "First", {0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f});
  expectProgram(out.programs.at(3), "Haas 10 ms", {0.25f, 0.125f, 1.0f, 0.0f, 1.0f, 1.0f});
  expectProgram(out.programs.at(0), "Default", kDefaults);
}

// Files are loaded before the render, in order, and --param comes last: a program of silence
// renders silence unless a parameter says otherwise.
TEST_F(RenderPresets, FilesAreLoadedBeforeTheRenderAndParametersAfterThem) {
  ASSERT_EQ(
      render("--param Wet=0 --param Dry=0 --save-preset silent.fxp '" + plugin + "'").exitCode, 0);
  std::vector<float> impulse(500, 0.0f);
  impulse[10] = 0.5f;
  writeMono(path("in.wav"), impulse, 44100, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  struct Case {
    std::string options;
    bool silent;
  } cases[] = {{"--preset silent.fxp", true}, {"--preset silent.fxp --param Dry=1", false}};
  for (const Case& run : cases) {
    SCOPED_TRACE(run.options);
    ToolRun result = render(run.options + " --tail 0 --save-bank saved.fxb '" + plugin + "' '" +
                            path("in.wav") + "' -o out.wav");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    Audio audio = readAudio(path("out.wav"));
    float loudest = 0.0f;
    for (float sample : audio.left) loudest = std::max(loudest, std::fabs(sample));
    EXPECT_EQ(loudest, run.silent ? 0.0f : 0.5f);
    // The bank is saved with the same run.
    EXPECT_EQ(read("saved.fxb").programs.at(0).values.at(3), run.silent ? 0.0f : 1.0f);
    EXPECT_NE(result.out.find("Wrote the bank file 'saved.fxb'"), std::string::npos);
  }
}

struct RefusedRun {
  std::string what;
  std::string options;
  int exitCode;
  std::string message;
};

// Each refusal is one line, and leaves the file it would have saved as it was.
TEST_F(RenderPresets, DamagedForeignAndMisfitFilesAreRefused) {
  ASSERT_EQ(render("--save-bank good.fxb --save-preset good.fxp '" + plugin + "'").exitCode, 0);
  ASSERT_EQ(render("--save-bank gain.fxb '" + gain + "'").exitCode, 0);
  std::string good = readFile(path("good.fxb"));
  std::ofstream(path("cut.fxb"), std::ios::binary) << good.substr(0, 1420);
  const RefusedRun cases[] = {
      {"cut short", "--bank cut.fxb", 1,
       "lumivane-render: 'cut.fxb' is cut short: it ends at byte 1420, inside the values of its "
       "6 parameters (24 bytes from byte 1412) (in program 15 of the bank)\n"},
      {"no file of the format", "--preset '" LUMIVANE_SOURCE_DIR "/README.md'", 1,
       "is no program or bank file: it starts with"},
      {"missing", "--bank missing.fxb", 1, "cannot read 'missing.fxb': No such file or directory"},
      {"another plug-in's", "--bank gain.fxb", 1,
       "lumivane-render: 'gain.fxb' was made for another plug-in: its unique ID is 'LvGn' "
       "(0x4C76476E), this plug-in's is 0x3E51A7C2 (--force loads it all the same)\n"},
      {"forced, but for one parameter", "--force --bank gain.fxb", 1,
       "'gain.fxb' holds values for 1 parameter in program 0, but the plug-in has 6 parameters"},
      {"a bank given as a program", "--preset good.fxb", 1,
       "--preset: 'good.fxb' is a bank file; --bank loads it"},
      {"a program given as a bank", "--bank good.fxp", 1,
       "--bank: 'good.fxp' is a program file; --preset loads it"},
      {"a name too long", "--program-name 'A name of 24 characters.'", 2,
       "--program-name 'A name of 24 characters.' has 24 characters; a program name has at most "
       "23"},
      {"a save over the file loaded", "--bank good.fxb --save-preset good.fxb", 2,
       "the program file to save 'good.fxb' is the bank file"},
      {"a save over the plug-in", "--save-preset '" + plugin + "'", 2, "is the plug-in library"},
      {"no file name", "--save-preset ''", 2, "--save-preset needs a file name"},
  };
  for (const RefusedRun& refused : cases) {
    SCOPED_TRACE(refused.what);
    std::ofstream(path("kept.fxb")) << "old";
    ToolRun run = render(refused.options + " --save-bank kept.fxb '" + plugin + "'");
    EXPECT_EQ(run.exitCode, refused.exitCode);
    expectOneLineError(run, refused.message);
    EXPECT_EQ(readFile(path("kept.fxb")), "old");
  }
  setenv("LUMIVANE_GAIN_PROGRAMS", "0", 1);
  ToolRun unnamed = render("--program-name Any --save-bank kept.fxb '" + gain + "'");
  EXPECT_EQ(unnamed.exitCode, 2);
  expectOneLineError(unnamed, "--program-name: the plug-in has no programs to name");
}

// With --force a bank of another plug-in that has the same numbers of parameters and programs
// loads; its names and values are taken as they are.
TEST_F(RenderPresets, ForceLoadsAnotherPluginsFileThatFits) {
  setenv("LUMIVANE_GAIN_PROGRAMS", "16", 1);
  setenv("LUMIVANE_GAIN_PARAMETERS", "6", 1);
  ASSERT_EQ(render("--program 2 --param 4=0.5 --save-bank gain.fxb '" + gain + "'").exitCode, 0);
  ToolRun run = render("--force --bank gain.fxb --save-bank loaded.fxb '" + plugin + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  PresetFile loaded = read("loaded.fxb");
  EXPECT_EQ(loaded.uniqueId, 0x3E51A7C2);
  EXPECT_EQ(loaded.currentProgram, 2);
  expectProgram(loaded.programs.at(0), "Unity", std::vector<float>(6, 1.0f));
  expectProgram(loaded.programs.at(2), "Program 2", {1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 1.0f});
}

// The test plug-in keeps its programs in chunks when asked: the files are 'FPCh' and 'FBCh',
// made of its chunks, and bring its names and values back.
TEST_F(RenderPresets, APluginThatKeepsChunksIsSavedAndLoadedThroughThem) {
  setenv("LUMIVANE_GAIN_CHUNKS", "1", 1);
  ASSERT_EQ(render("--program 1 --program-name Chunky --param Gain=0.3 --save-bank a.fxb "
                   "--save-preset a.fxp '" +
                   gain + "'")
                .exitCode,
            0);
  PresetFile bank = read("a.fxb");
  EXPECT_TRUE(bank.opaque);
  EXPECT_EQ(bank.programCount, 2);
  EXPECT_EQ(bank.chunk.size(), sizeof(int) + 2 * (24 + sizeof(float)));
  EXPECT_TRUE(read("a.fxp").opaque);
  EXPECT_EQ(read("a.fxp").programs.at(0).name, "Chunky");

  ToolRun info = render("--info --bank a.fxb --save-bank b.fxb '" + gain + "'");
  ASSERT_EQ(info.exitCode, 0) << info.err;
  EXPECT_NE(info.out.find("  1 Chunky (current)\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Gain = 0.30 x (0.3)"), std::string::npos) << info.out;
  EXPECT_EQ(readFile(path("b.fxb")), readFile(path("a.fxb")));
  ToolRun program = render("--info --preset a.fxp '" + gain + "'");
  EXPECT_NE(program.out.find("  0 Chunky (current)\n"), std::string::npos) << program.out;
  // A chunk file for a plug-in that keeps no chunks is refused.
  unsetenv("LUMIVANE_GAIN_CHUNKS");
  ToolRun refused = render("--bank a.fxb --save-bank c.fxb '" + gain + "'");
  EXPECT_EQ(refused.exitCode, 1);
  expectOneLineError(refused, "keeps its programs in a chunk, which this plug-in does not take");
}

TEST_F(RenderPresets, VersionIsPrinted) {
  ToolRun run = render("--version");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "lumivane-render 2.0.0\n");
  EXPECT_EQ(run.err, "");
}

struct ThirdParty {
  std::string library;
  std::string parameters;  // --param options; values the plug-in keeps as given
  bool chunks;             // it keeps its programs in chunks
};

// Third-party plug-ins installed on this machine: an LSP plug-in keeps its programs in chunks,
// a DPF plug-in does not. The files they give load into a fresh process, which shows the same
// settings and saves the same files again.
TEST_F(RenderPresets, ThirdPartyPluginsRoundTripTheirFiles) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitized lumivane-render would judge third-party libraries built without the "
                  "sanitizer (their own leaks end it)";
#endif
  const ThirdParty plugins[] = {
      {"/usr/lib/vst/lsp-plugins/comp-delay-mono.so",
       "--param cm=0.7 --param time=0.25 --param 8=0.5", true},
      {"/usr/lib/vst/MaFreeverb-vst.so",
       "--param damp=0.7 --param 3=0.123456789 --program-name Mine", false},
  };
  int tested = 0;
  for (const ThirdParty& third : plugins) {
    SCOPED_TRACE(third.library);
    struct stat status {};
    if (stat(third.library.c_str(), &status) != 0) continue;
    ++tested;
    ToolRun saved =
        render(third.parameters + " --save-bank a.fxb --save-preset a.fxp '" + third.library + "'");
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_EQ(read("a.fxb").opaque, third.chunks);
    EXPECT_EQ(read("a.fxp").opaque, third.chunks);
    const std::string given = settingsShown(third.parameters, third.library);
    EXPECT_EQ(settingsShown("--bank a.fxb", third.library), given);
    EXPECT_EQ(settingsShown("--preset a.fxp", third.library), given);
    ASSERT_EQ(render("--bank a.fxb --save-bank b.fxb '" + third.library + "'").exitCode, 0);
    ASSERT_EQ(render("--preset a.fxp --save-preset b.fxp '" + third.library + "'").exitCode, 0);
    EXPECT_EQ(readFile(path("b.fxb")), readFile(path("a.fxb")));
    EXPECT_EQ(readFile(path("b.fxp")), readFile(path("a.fxp")));
  }
  if (tested == 0)
    GTEST_SKIP() << "neither LSP's comp-delay-mono nor MaFreeverb is installed (scripts/setup "
                    "installs them)";
}

}  // namespace
