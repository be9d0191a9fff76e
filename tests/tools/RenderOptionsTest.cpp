// lumivane-render's options for a render and for looking at a plug-in: --tail, --param by index,
// --info and --quiet, and the progress bar on a terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/RenderToolFixture.h"
#include "tests/tools/RenderAudioChannels.h"

namespace {

// Fixture for the option tests: it clears the gain plug-in's environment variables after each
// test, and runs the tool under a pseudo-terminal when a test needs to see what it shows there.
class RenderOptions : public RenderToolFixture {
 protected:
  void TearDown() override {
    // Variables set with setenv stay in this process and are passed to every render started later,
    // so they are removed here before the base teardown runs.
    for (const char* name : {"LUMIVANE_GAIN_INPUTS", "LUMIVANE_GAIN_OUTPUTS", "LUMIVANE_GAIN_TAIL"})
      unsetenv(name);
    RenderToolFixture::TearDown();
  }

  // Runs the tool with its standard error on a terminal of its own and answers what it showed
  // there (standard output goes nowhere).
  std::string shownOnTerminal(const std::vector<std::string>& arguments) {
    // execv takes non-const char pointers, hence the casts; they point into `arguments`, which
    // lives until the child has exec'd.
    std::vector<char*> argv{const_cast<char*>(LUMIVANE_RENDER_PATH)};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    // execv needs the argument array to end in a null pointer.
    argv.push_back(nullptr);
    int terminal = -1;
    // forkpty gives the child a new pseudo-terminal as its standard streams, and hands this side
    // the master descriptor in `terminal`.
    pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
      int nowhere = open("/dev/null", O_WRONLY);
      // With standard output sent to /dev/null, only standard error reaches the terminal.
      dup2(nowhere, STDOUT_FILENO);
      // The child moves into the fixture's folder so that relative names such as in.wav resolve;
      // if chdir or execv fails it leaves with status 127, which the check below reports.
      if (chdir(directory.c_str()) == 0) execv(argv[0], argv.data());
      _exit(127);
    }
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value; a
    // failed forkpty gives -1.
    EXPECT_GT(child, 0);
    std::string shown;
    char buffer[4096];
    // Reads until read returns 0 or an error, which on Linux comes once the child has closed its
    // side of the terminal.
    for (ssize_t got; (got = read(terminal, buffer, sizeof buffer)) > 0;) shown.append(buffer, got);
    close(terminal);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
    return shown;
  }

  std::string gain = LUMIVANE_GAIN_PLUGIN;
};

// A silent buffer of `frames` samples with 0.5 at index `at`, which must be below `frames`;
// impulseAt(1781, 1881) ends 99 samples after the impulse.
std::vector<float> impulseAt(std::size_t at, std::size_t frames) {
  std::vector<float> samples(frames, 0.0f);
  samples[at] = 0.5f;
  return samples;
}

// One tail case: the value put in LUMIVANE_GAIN_TAIL, the extra command-line text, the expected
// tail length and the exact standard error.
struct Tail {
  const char* reported;  // LUMIVANE_GAIN_TAIL
  std::string option;
  std::size_t frames;  // rendered after the input's 1000
  std::string warning;
};

TEST_F(RenderOptions, TheTailIsTheOptionsOrTheOneThePluginReports) {
  writeChannelList(path("in.wav"), {std::vector<float>(1000, 0.25f)}, 48000,
                   SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  // At 48 kHz, --tail in seconds becomes frames: 0.5 s gives 24000 and 0.01 s gives 480; --tail
  // replaces the reported value, and a report of 0, 1 or below gives no tail.
  const Tail cases[] = {
      {"0", "", 0, ""},
      {"1", "", 0, ""},  // 1 says "no tail"
      {"1000", "", 1000, ""},
      {"-5", "", 0, ""},
      {"1000", "--tail 0", 0, ""},
      {"0", "--tail 0.5", 24000, ""},
      {"1000", "--tail=0.01", 480, ""},
      {"9000000000000000000", "", 0,
       "lumivane-render: warning: the plug-in reports a tail of 9000000000000000000 samples, "
       "longer than 3600 s; rendering none (--tail sets one)\n"},
  };
  for (const Tail& tail : cases) {
    SCOPED_TRACE(std::string(tail.reported) + " " + tail.option);
    setenv("LUMIVANE_GAIN_TAIL", tail.reported, 1);
    // A block of 700 frames does not divide the 1000 input frames.
    ToolRun run = render("'" + gain + "' in.wav -o out.wav --block 700 " + tail.option);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, tail.warning);
    AudioChannels output = readChannels(path("out.wav"));
    std::vector<float> expected(1000, 0.25f);
    // At unity gain the output is the 1000 input frames, followed by tail.frames of silence.
    expected.resize(1000 + tail.frames, 0.0f);
    EXPECT_TRUE(output.channels.at(0) == expected);
    // The report mentions a tail only when one was rendered.
    EXPECT_EQ(run.out.find(" including a tail of " + std::to_string(tail.frames) + " frames,") !=
                  std::string::npos,
              tail.frames > 0)
        << run.out;
  }
}

TEST_F(RenderOptions, TheTailLetsADelayRingOut) {
  // Lumivane's default program puts the right side 881 samples after the left at 44.1 kHz: an
  // impulse near the end of the input reaches the right side only in the tail. By default the
  // render takes the tail the plug-in reports; --tail sets another, 0 none.
  writeChannelList(path("in.wav"), {impulseAt(900, 1000)}, 44100, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  ASSERT_EQ(render("'" + plugin + "' in.wav -o reported.wav").exitCode, 0);
  ASSERT_EQ(render("'" + plugin + "' in.wav -o cut.wav --tail 0").exitCode, 0);
  ASSERT_EQ(render("'" + plugin + "' in.wav -o rung.wav --tail 0.05").exitCode, 0);
  AudioChannels reported = readChannels(path("reported.wav"));
  AudioChannels cut = readChannels(path("cut.wav")), rung = readChannels(path("rung.wav"));
  // The reported tail is 881 frames, so the impulse at 900 reaches the right side at 900 + 881 =
  // 1781, in 1000 + 881 = 1881 frames.
  EXPECT_EQ(reported.channels.at(1), impulseAt(1781, 1881));
  ASSERT_EQ(cut.channels.at(1).size(), 1000u);
  // With no tail, 1781 lies past the 1000 frames, so the right side is all silence.
  EXPECT_EQ(cut.channels[1], std::vector<float>(1000, 0.0f));
  // 0.05 s at 44100 Hz is 2205 extra frames.
  ASSERT_EQ(rung.channels.at(1).size(), 1000u + 2205u);
  EXPECT_EQ(rung.channels[1], impulseAt(1781, 3205));
}

TEST_F(RenderOptions, AParameterIsFoundByItsIndexAsByItsName) {
  writeChannelList(path("in.wav"), {impulseAt(10, 2000)}, 44100, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  ToolRun byName = render("'" + plugin + "' in.wav -o name.wav --param Dry=1 --param wide=0.3");
  // Indexes 3 and 002 (leading zeros allowed) name Dry and Wide, which are parameters 3 and 2 in
  // the plug-in's listed order.
  ToolRun byIndex = render("'" + plugin + "' in.wav -o index.wav --param 3=1 --param 002=0.3");
  ASSERT_EQ(byName.exitCode, 0) << byName.err;
  ASSERT_EQ(byIndex.exitCode, 0) << byIndex.err;
  EXPECT_NE(byIndex.out.find("Dry = 100 (1)\nWide = 30 (0.3)\n"), std::string::npos) << byIndex.out;
  // Everything before "Rendered" must match, and so must the files written.
  EXPECT_EQ(byIndex.out.substr(0, byIndex.out.find("Rendered")),
            byName.out.substr(0, byName.out.find("Rendered")));
  EXPECT_EQ(readFile(path("index.wav")), readFile(path("name.wav")));
}

TEST_F(RenderOptions, ParametersThePluginDoesNotHaveAreRefused) {
  // Cases: an index past 5, an index too long to fit, an index past the gain plug-in's single
  // parameter, a negative index (taken as an unknown name), and the same check under --info.
  const std::pair<std::string, std::string> cases[] = {
      {"'" + plugin + "' --param 6=0.5", "--param 6: the plug-in has parameters 0 to 5"},
      {"'" + plugin + "' --param 99999999999999=0.5",
       "--param 99999999999999: the plug-in has parameters 0 to 5"},
      {"'" + gain + "' --param 1=0.5", "--param 1: the plug-in has parameters 0 to 0"},
      {"'" + plugin + "' --param -1=0.5",
       "unknown parameter '-1'; this plug-in's parameters are: PreDelay, Expression, Wide, Dry, "
       "Wet, Mix (or their indexes 0 to 5)"},
      {"--info '" + gain + "' --param 3=0.5", "--param 3: the plug-in has parameters 0 to 0"},
  };
  for (const auto& [arguments, message] : cases) {
    SCOPED_TRACE(arguments);
    // rfind from position 0 tests whether the arguments begin with --info.
    const bool info = arguments.rfind("--info", 0) == 0;  // which takes no output
    ToolRun run = render(arguments + (info ? "" : " -o out.wav"));
    EXPECT_EQ(run.exitCode, 2);
    expectOneLineError(run, message);
    // A refused run must leave out.wav empty.
    EXPECT_EQ(readFile(path("out.wav")), "");
  }
}

TEST_F(RenderOptions, InfoDescribesThePluginAndRendersNothing) {
  setenv("LUMIVANE_GAIN_INPUTS", "3", 1);
  setenv("LUMIVANE_GAIN_OUTPUTS", "4", 1);
  setenv("LUMIVANE_GAIN_TAIL", "1000", 1);
  // The program and parameter are applied before the plug-in is described, so program 1 is current
  // and Gain reads 0.25.
  ToolRun run = render("--info '" + gain + "' --program 1 --param 0=0.25");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "Name: Gain\n"
            "Vendor: Lumivane tests\n"
            "Product: Gain\n"
            "Vendor version: 0\n"
            "Unique ID: 'LvGn' (0x4C76476E)\n"
            "Version: 1\n"
            "VST version: 2400\n"
            "Category: unknown (0)\n"
            "Inputs: 3\n"
            "Outputs: 4\n"
            "Flags: 32-bit processing, 64-bit processing (0x1010)\n"
            "Initial delay: 0 samples\n"
            "Tail: 1000 samples (0.023 s at 44100 Hz)\n"
            "Parameters: 1\n"
            "  0 Gain = 0.25 x (0.25)\n"
            "Programs: 2\n"
            "  0 Unity\n"
            "  1 Quiet (current)\n");
  EXPECT_EQ(readFile(path("lumivane-out.wav")), "");

  // --info also works after the plug-in's path.
  ToolRun lumivane = render("'" + plugin + "' --info --quiet");
  ASSERT_EQ(lumivane.exitCode, 0) << lumivane.err;
  for (const char* line :
       {"Name: Lumivane\nVendor: Velmora\n", "Flags: editor, 32-bit processing, 64-bit processing",
        "Parameters: 6\n  0 PreDelay = ", "\n  1 Expression = 50 (0.5)\n", "Programs: 16\n"})
    EXPECT_NE(lumivane.out.find(line), std::string::npos) << line << "\n" << lumivane.out;
}

// The report prints any level it measured in full, and warns of output that is not a number.
TEST_F(RenderOptions, TheReportHoldsExtremeLevelsAndWarnsOfNonNumbers) {
  writeChannelList(path("loud.wav"), {std::vector<float>(100, 1e30f)}, 44100,
                   SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  ToolRun loud = render("'" + gain + "' loud.wav -o out.wav");
  ASSERT_EQ(loud.exitCode, 0) << loud.err;
  // 20 × log10(1e30) = 600 dBFS.
  EXPECT_NE(loud.out.find("left 1.0000e+30 (600.0 dBFS), right 1.0000e+30 (600.0 dBFS)"),
            std::string::npos)
      << loud.out;

  writeChannelList(path("fast.wav"), {std::vector<float>(100, 0.5f)}, 200000,
                   SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  // The rate of 200000 Hz is above 192 kHz; 100 frames on each of two outputs make the 200 samples
  // counted.
  setenv("LUMIVANE_FAULT", "nan-above-192k", 1);
  ToolRun nan = render("'" + gain + "' fast.wav -o out.wav --format pcm16");
  // Unset at once, so that no later render in this process inherits it.
  unsetenv("LUMIVANE_FAULT");
  ASSERT_EQ(nan.exitCode, 0) << nan.err;
  EXPECT_NE(nan.err.find("warning: the plug-in put out 200 samples that are not a number or "
                         "infinite, the first at frame 0 of output 0; 16-bit PCM holds a NaN as "
                         "0 and an infinity at full scale"),
            std::string::npos)
      << nan.err;
}

// A plug-in that cannot hear the input renders all the same, and says why the output may be silent.
TEST_F(RenderOptions, APluginWithoutInputsIsRenderedWithAWarning) {
  writeChannelList(path("in.wav"), {std::vector<float>(100, 0.5f)}, 44100,
                   SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  setenv("LUMIVANE_GAIN_INPUTS", "0", 1);
  ToolRun run = render("'" + gain + "' in.wav -o out.wav");
  unsetenv("LUMIVANE_GAIN_INPUTS");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "lumivane-render: warning: the plug-in has no inputs: the input is not heard, "
                     "only what the plug-in makes by itself\n");
}

TEST_F(RenderOptions, QuietPrintsNothingButErrors) {
  writeChannelList(path("in.wav"), {std::vector<float>(100, 0.5f)}, 44100,
                   SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  // A 44-byte header plus 60 two-byte mono frames: the file now holds 60 of its 100 frames, and
  // the tool warns of this unless --quiet.
  ASSERT_EQ(truncate(path("in.wav").c_str(), 44 + 2 * 60), 0);  // cut short: a warning
  ToolRun quiet = render("'" + plugin +
                         "' in.wav -o out.wav --quiet --param Dry=1 --editor-png "
                         "e.png --tail 0.001");
  ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
  EXPECT_EQ(quiet.out, "");
  EXPECT_EQ(quiet.err, "");
  // 60 frames plus a tail of 0.001 s × 44100 = 44.1, which is rendered as 44 frames.
  EXPECT_EQ(readChannels(path("out.wav")).channels.at(0).size(), 60u + 44u);
  // Bytes 1 to 3 of a PNG file's signature spell PNG.
  EXPECT_EQ(readFile(path("e.png")).substr(1, 3), "PNG");

  ToolRun failed = render("'" + plugin + "' missing.wav -o out.wav --quiet");
  // A missing input gives status 1, while refused options give 2.
  EXPECT_EQ(failed.exitCode, 1);
  expectOneLineError(failed, "cannot read input 'missing.wav'");
}

TEST_F(RenderOptions, ProgressShowsOnATerminalUnlessQuiet) {
  // 200000 frames make a render long enough for the bar to be drawn.
  writeChannelList(path("in.wav"), {std::vector<float>(200000, 0.1f)}, 44100,
                   SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  std::string shown = shownOnTerminal({gain, "in.wav", "-o", "out.wav"});
  // Each redraw starts with a carriage return; the bar is 40 cells wide.
  EXPECT_NE(shown.find("\r[                                        ]   0%"), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("\r[########################################] 100%"), std::string::npos)
      << shown;
  EXPECT_EQ(shownOnTerminal({gain, "in.wav", "-o", "out.wav", "--quiet"}), "");
}

}  // namespace
