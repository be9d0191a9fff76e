// lumivane-render as a user runs it from a shell, on every platform it builds for: natively with
// lumivane.so, and under Wine as lumivane-render.exe with Lumivane.dll. A unit impulse through the
// default program at 44.1 kHz comes back as the plug-in's impulse response: the left output the
// impulse itself, the right output the impulse 881 samples later (1 ms of pre-delay and 19 ms of
// expression), nothing else.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "tests/tools/AudioFiles.h"

namespace {

constexpr int kFrames = 4000;
constexpr int kImpulseAt = 1000;
constexpr int kRightDelay = 881;

// One argument for the system's shell (sh, or cmd under Windows): quoted only when it has a space,
// since the two shells agree on a single pair of double quotes and on bare words.
std::string shellWord(const std::string& word) {
  return word.find(' ') == std::string::npos ? word : "\"" + word + "\"";
}

// Runs lumivane-render with the arguments; true when it exited with status 0.
bool render(const std::vector<std::string>& arguments) {
  std::string command = shellWord(LUMIVANE_RENDER_PATH);
  for (const std::string& argument : arguments) command += " " + shellWord(argument);
  return std::system(command.c_str()) == 0;
}

// Files in the folder the test runs in, named after the case so that cases never share one.
struct CaseFiles {
  std::string input, output;
  explicit CaseFiles(const std::string& name)
      : input("impulse-" + name + ".wav"), output("response-" + name + ".wav") {
    std::remove(output.c_str());
  }
  ~CaseFiles() {
    std::remove(input.c_str());
    std::remove(output.c_str());
  }
};

struct ImpulseCase {
  const char* name;
  std::vector<std::string> options;
};

// The case's name in ctest's list, instead of its bytes.
void PrintTo(const ImpulseCase& impulseCase, std::ostream* out) { *out << impulseCase.name; }

class RenderImpulse : public ::testing::TestWithParam<ImpulseCase> {};

TEST_P(RenderImpulse, TheDefaultProgramGivesItsImpulseResponse) {
  CaseFiles files(GetParam().name);
  std::vector<float> impulse(kFrames, 0.0f);
  impulse[kImpulseAt] = 1.0f;
  writeMono(files.input, impulse, 44100, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  std::vector<std::string> arguments = {LUMIVANE_PLUGIN_PATH, files.input, "-o", files.output,
                                        "--quiet"};
  arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
  ASSERT_TRUE(render(arguments));

  const Audio audio = readAudio(files.output);
  ASSERT_EQ(audio.rate, 44100);
  ASSERT_EQ(audio.channels, 2);
  // The render goes on for the tail the plug-in reports: its longest delay.
  ASSERT_EQ(audio.left.size(), std::size_t(kFrames + kRightDelay));
  for (int i = 0; i < kFrames + kRightDelay; ++i) {
    ASSERT_EQ(audio.left[i], i == kImpulseAt ? 1.0f : 0.0f) << "left, sample " << i;
    ASSERT_EQ(audio.right[i], i == kImpulseAt + kRightDelay ? 1.0f : 0.0f) << "right, sample " << i;
  }
}

// Single and double precision, and blocks that do not divide the impulse's position.
INSTANTIATE_TEST_SUITE_P(Precisions, RenderImpulse,
                         ::testing::Values(ImpulseCase{"float", {}},
                                           ImpulseCase{"double", {"--double"}},
                                           ImpulseCase{"block7", {"--block", "7"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A plug-in that is not there fails the run, and no output appears.
TEST(RenderImpulseErrors, AMissingPlugInFailsAndWritesNothing) {
  CaseFiles files("missing");
  writeMono(files.input, std::vector<float>(16, 0.5f), 44100, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  EXPECT_FALSE(render({"no-such-plugin.dll", files.input, "-o", files.output, "--quiet"}));
  EXPECT_EQ(std::fopen(files.output.c_str(), "rb"), nullptr);
}

}  // namespace
