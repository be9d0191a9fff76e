// The command-line host, run as a user runs it: the built binary with arguments, judged by its
// exit code, its messages and the audio it writes.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RenderToolFixture.h"
#include "tests/tools/AudioFiles.h"
#include "tests/tools/RenderAudioChannels.h"

namespace {

// Adds nothing to the fixture; each test reaches the built tool through render(), which returns
// its exit code and the text it wrote to out and err, and places its files with path().
class RenderTool : public RenderToolFixture {};

TEST_F(RenderTool, RendersTheDemoSignalWithoutAnInputFile) {
  // With only a library and an output, the tool makes its own demo signal as the input.
  ToolRun run = render("'" + plugin + "' -o '" + path("demo.wav") + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");  // no terminal, so no progress bar
  EXPECT_NE(run.out.find("the demo signal through Lumivane (Velmora)"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Output peaks"), std::string::npos);
  EXPECT_NE(run.out.find("Output correlation"), std::string::npos);
  Audio audio = readAudio(path("demo.wav"));
  EXPECT_EQ(audio.rate, 44100);
  EXPECT_EQ(audio.channels, 2);
  // More than five seconds at 44100 Hz: the demo signal must be longer than that.
  ASSERT_GT(audio.left.size(), 44100u * 5);
  // The default program: right is left, 881 samples later.
  for (std::size_t i = 881; i < audio.left.size(); i += 997)
    ASSERT_EQ(audio.right[i], audio.left[i - 881]) << i;
  float loudest = 0.0f;
  for (float sample : audio.left) loudest = std::max(loudest, std::fabs(sample));
  // An all-zero output would pass the delay check above, since zero equals zero; a peak above 0.1
  // shows that sound actually came through.
  EXPECT_GT(loudest, 0.1f);
}

TEST_F(RenderTool, RendersAnInputFileInBothPrecisions) {
  std::vector<float> impulse(3000, 0.0f);
  impulse[10] = 0.5f;
  // 0.5 is 16384 of 32768 in 16-bit PCM, so the impulse reads back exactly and the exact
  // comparisons below can hold.
  writeMono(path("in.wav"), impulse, 48000, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  // The empty string runs the default single precision and "--double" runs the 64-bit path; both
  // must give the same samples.
  for (const char* precision : {"", "--double"}) {
    // Blocks of 64 samples make the 959-sample delay span about fifteen blocks, so the delay line
    // has to carry samples across block boundaries.
    ToolRun run = render(std::string(precision) + " --block 64 '" + plugin + "' '" +
                         path("in.wav") + "' --output '" + path("out.wav") + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Audio audio = readAudio(path("out.wav"));
    EXPECT_EQ(audio.rate, 48000);
    // Expression 0.5 of 1919 samples at 48 kHz: right 959 samples after left, and as long a tail.
    ASSERT_EQ(audio.left.size(), impulse.size() + 959);
    for (std::size_t i = 0; i < audio.left.size(); ++i) {
      ASSERT_EQ(audio.left[i], i == 10 ? 0.5f : 0.0f) << precision << ' ' << i;
      // The impulse at 10 reappears on the right at 10 + 959 = 969.
      ASSERT_EQ(audio.right[i], i == 969 ? 0.5f : 0.0f) << precision << ' ' << i;
    }
    // 20 * log10(0.5) is -6.02, printed to one decimal as -6.0.
    EXPECT_NE(run.out.find("left 0.5000 (-6.0 dBFS)"), std::string::npos) << run.out;
  }
}

TEST_F(RenderTool, ProgramAndParametersByName) {
  std::vector<float> impulse(1000, 0.0f);
  impulse[10] = 0.5f;
  writeMono(path("in.wav"), impulse, 44100, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  ToolRun run =
      render("'" + plugin + "' '" + path("in.wav") +
             "' --program 3 --param expression=0.25 --param Dry=1 -o '" + path("p.wav") + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("Expression = 25 (0.25)"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Dry = 100 (1)"), std::string::npos) << run.out;
  // Dry 1 adds the input to both sides; the expression tap is now trunc(0.25 * 1763) = 440 back,
  // and the tail as long.
  Audio audio = readAudio(path("p.wav"));
  // 1000 input samples plus the 440-sample tail gives 1440.
  ASSERT_EQ(audio.left.size(), impulse.size() + 440);
  for (std::size_t i = 0; i < audio.left.size(); ++i) {
    ASSERT_EQ(audio.left[i], i == 10 ? 1.0f : 0.0f) << i;
    // Right holds the dry impulse at 10 and the tap at 10 + 440 = 450; left adds the dry 0.5 to
    // another 0.5 at sample 10, giving 1.0.
    ASSERT_EQ(audio.right[i], i == 10 || i == 450 ? 0.5f : 0.0f) << i;
  }
}

TEST_F(RenderTool, HelpDescribesTheOptionsAndExitStatuses) {
  ToolRun run = render("--help");
  EXPECT_EQ(run.exitCode, 0);
  // Each fragment is searched for as written, including the leading newline and two-space indent,
  // so every option has to begin its own line in the help.
  for (const char* text : {
           "Usage: lumivane-render [options] PLUGIN.so [INPUT.wav]\n",
           "\n  --format FORMAT ",
           "\n  --tail SECONDS ",
           "\n  --param INDEX=VALUE ",
           "\n  --info ",
           "\n  --quiet ",
           "\n  --bank FILE.fxb ",
           "\n  --preset FILE.fxp ",
           "\n  --save-bank FILE.fxb ",
           "\n  --version ",
           "normalised\n                        value from 0 to 1",
           "Exit status:\n  0  the outputs were written (with --info: the plug-in was described; "
           "--version, --help: shown)\n  1  the run failed",
       })
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
}

TEST_F(RenderTool, TheReportedCorrelationHoldsFarFromZero) {
  // Two channels with the same large offset and small sines and cosines over whole periods: the
  // correlation is the weight of the shared sine, which sums of raw squares would lose.
  const double kPi = 3.14159265358979323846;
  // Each weight is paired with the correlation as the tool prints it, to three decimals.
  const std::pair<double, std::string> cases[] = {{0.6, "0.600"}, {-0.8, "-0.800"}, {1.0, "1.000"}};
  for (const auto& [weight, printed] : cases) {
    SCOPED_TRACE(printed);
    std::vector<std::vector<float>> channels(2);
    // One second at a period of 100 samples is 441 whole periods, so the sine and cosine cancel
    // exactly in the cross terms.
    for (int i = 0; i < 44100; ++i) {
      double phase = 2.0 * kPi * i / 100.0;
      // Because weight² + other² = 1, the second channel's small part keeps amplitude 1e-4; with
      // 0.6, other is 0.8, and the correlation comes out as 0.6.
      double other = std::sqrt(1.0 - weight * weight);
      channels[0].push_back(static_cast<float>(0.9 + 1e-4 * std::sin(phase)));
      channels[1].push_back(
          static_cast<float>(0.9 + 1e-4 * (weight * std::sin(phase) + other * std::cos(phase))));
    }
    writeChannelList(path("in.wav"), channels, 44100, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    // Both precisions must print the same value.
    for (const char* precision : {"", " --double"}) {
      ToolRun run =
          render("'" + std::string(LUMIVANE_GAIN_PLUGIN) + "' in.wav -o out.wav" + precision);
      ASSERT_EQ(run.exitCode, 0) << run.err;
      // The match includes the end of the label and the newline, so "0.600" cannot be matched
      // inside a longer number.
      EXPECT_NE(run.out.find("over the whole output, -1 to 1): " + printed + "\n"),
                std::string::npos)
          << precision << run.out;
    }
  }
}

struct BadCommand {
  std::string arguments;
  std::string message;
};

TEST_F(RenderTool, BadCommandLinesGiveOneClearLine) {
  // Every case is given this output, so each refusal comes from the case's own arguments; the
  // empty case therefore has an output but no library.
  std::string out = " -o '" + path("x.wav") + "'";
  const BadCommand cases[] = {
      {"", "no plug-in library given"},
      {"--frobnicate '" + plugin + "'", "unknown option '--frobnicate'"},
      {"'" + plugin + "' --output ''", "--output needs a file name"},
      {"'" + plugin + "' --block 0", "--block needs a whole number from 1"},
      {"'" + plugin + "' --block many", "--block needs a whole number"},
      {"'" + plugin + "' --block", "--block needs a value"},
      {"'" + plugin + "' --param Wide", "--param needs NAME=VALUE"},
      {"'" + plugin + "' --param Wide=2", "the value must be a number from 0 to 1"},
      {"'" + plugin + "' --param Wide=abc", "the value must be a number from 0 to 1"},
      {"'" + plugin + "' --param Wide=nan", "the value must be a number from 0 to 1"},
      {"'" + plugin + "' --double=yes", "--double takes no value"},
      {"'" + plugin + "' --quiet=no", "--quiet takes no value"},
      {"'" + plugin + "' --info=all", "--info takes no value"},
      {"'" + plugin + "' a.wav b.wav", "too many files"},
      {"--info '" + plugin + "' a.wav", "--info renders nothing, so it takes no input file ('a.wav')"},
      {"--info '" + plugin + "' -o out.wav", "--info renders nothing, so it takes no --output"},
      {"'" + plugin + "' --format mp3", "--format needs float, pcm16 or pcm24, not 'mp3'"},
      {"'" + plugin + "' --format=PCM16", "--format needs float, pcm16 or pcm24, not 'PCM16'"},
      {"'" + plugin + "' --format", "--format needs a value"},
      {"'" + plugin + "' --tail -1", "--tail needs a number of seconds from 0 to 3600, not '-1'"},
      {"'" + plugin + "' --tail 3601", "--tail needs a number of seconds from 0 to 3600"},
      {"'" + plugin + "' --tail 1e300", "--tail needs a number of seconds from 0 to 3600"},
      {"'" + plugin + "' --tail inf", "--tail needs a number of seconds from 0 to 3600"},
      {"'" + plugin + "' --tail nan", "--tail needs a number of seconds from 0 to 3600"},
      {"'" + plugin + "' --tail 2s", "--tail needs a number of seconds from 0 to 3600, not '2s'"},
      {"'" + plugin + "' --tail=", "--tail needs a number of seconds from 0 to 3600, not ''"},
      {"'" + plugin + "' --param =1", "--param needs NAME=VALUE or INDEX=VALUE, not '=1'"},
  };
  for (const BadCommand& bad : cases) {
    SCOPED_TRACE(bad.arguments);
    ToolRun run = render(out + " " + bad.arguments);
    // A malformed command line exits with 2, whereas a file that cannot be used (see
    // FilesThatCannotServe) exits with 1.
    EXPECT_EQ(run.exitCode, 2);
    expectOneLineError(run, bad.message);
  }
}

TEST_F(RenderTool, UnknownParameterListsTheValidNames) {
  ToolRun run = render("'" + plugin + "' --param Width=0.5 -o '" + path("x.wav") + "'");
  EXPECT_EQ(run.exitCode, 2);
  // The message lists all six parameter names in the plug-in's own order.
  expectOneLineError(
      run,
      "unknown parameter 'Width'; this plug-in's parameters are: PreDelay, Expression, Wide, Dry, "
      "Wet, Mix");
  // The plug-in has programs 0 to 15, so 16 is the first number past the end.
  ToolRun program = render("'" + plugin + "' --program 16 -o '" + path("x.wav") + "'");
  EXPECT_EQ(program.exitCode, 2);
  expectOneLineError(program, "the plug-in has programs 0 to 15");
}

TEST_F(RenderTool, FilesThatCannotServe) {
  // Giving text files audio and library extensions shows that the tool judges a file by its
  // contents, not by its name.
  std::ofstream(path("text.wav")) << "this is not audio\n";
  std::ofstream(path("text.so")) << "this is not a library\n";
  const BadCommand cases[] = {
      {"'" + path("missing.so") + "'", "No such file or directory"},
      {"'" + path("text.so") + "'", "is not a loadable plug-in library"},
      {"'" + directory + "'", "is not a file"},
      {"'" + std::string(LUMIVANE_NO_ENTRY_PLUGIN) + "'", "has no VST 2.4 entry point"},
      {"'" + std::string(LUMIVANE_NULL_ENTRY_PLUGIN) + "'", "returned no effect"},
      {"'" + plugin + "' '" + path("missing.wav") + "'", "cannot read input"},
      {"'" + plugin + "' '" + path("text.wav") + "'", "is not audio that can be read"},
      {"'" + plugin + "' '" + directory + "'", "is a directory"},
  };
  for (const BadCommand& bad : cases) {
    SCOPED_TRACE(bad.arguments);
    ToolRun run = render(bad.arguments + " -o '" + path("x.wav") + "'");
    // Every failure here is about a file rather than the command line, so every case exits with 1.
    EXPECT_EQ(run.exitCode, 1);
    expectOneLineError(run, bad.message);
  }
}

TEST_F(RenderTool, RefusesToOverwriteItsInputOrWriteNowhere) {
  writeMono(path("in.wav"), std::vector<float>(100, 0.1f), 44100, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  // The same path given as both input and output is refused; the input keeping its 100 samples
  // shows that nothing was written to it.
  ToolRun same = render("'" + plugin + "' '" + path("in.wav") + "' -o '" + path("in.wav") + "'");
  expectOneLineError(same, "is the input file");
  EXPECT_EQ(readAudio(path("in.wav")).left.size(), 100u);

  // The parent folders do not exist, so the output cannot be created.
  ToolRun nowhere = render("'" + plugin + "' -o '" + path("no/such/dir/out.wav") + "'");
  expectOneLineError(nowhere, "cannot write");
}

}  // namespace
