// The validator, run as CI runs it: the built lumivane-validate against Lumivane, against a tiny
// working plug-in, and against the same plug-in told to fail in one chosen way (gain_plugin.cpp),
// judged by its report and exit status. The editor checks run in real X11 windows on a display of
// the test's own, against Lumivane and against a tiny editor told to fail (x11_editor_plugin.cpp).
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RenderToolFixture.h"

namespace {

class Validator : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lumivane-validate-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory = pattern;
    const char* display = std::getenv("DISPLAY");
    hadDisplay = display != nullptr;
    if (display) givenDisplay = display;
  }
  void TearDown() override {
    for (const char* variable : {"LUMIVANE_FAULT", "LUMIVANE_GAIN_PARAMETERS",
                                 "LUMIVANE_GAIN_PROGRAMS", "LUMIVANE_GAIN_CRASH_AT_UNLOAD",
                                 "LUMIVANE_GAIN_CHUNKS"})
      unsetenv(variable);
    if (hadDisplay)
      setenv("DISPLAY", givenDisplay.c_str(), 1);
    else
      unsetenv("DISPLAY");
    std::system(("rm -rf '" + directory + "'").c_str());
  }

  std::string path(const std::string& name) const { return directory + "/" + name; }

  ToolRun validate(const std::string& arguments) {
    std::string command = "cd '" + directory + "' && '" + std::string(LUMIVANE_VALIDATE_PATH) +
                          "' " + arguments + " >'" + path("out.txt") + "' 2>'" + path("err.txt") +
                          "' </dev/null";
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(path("out.txt")),
            readFile(path("err.txt"))};
  }

  // The gain plug-in with a fault, through the checks named (all of them when none are).
  ToolRun validateFaulty(const std::string& fault, const std::string& arguments) {
    setenv("LUMIVANE_FAULT", fault.c_str(), 1);
    return validate("--seed 7 " + arguments + " '" + gain + "'");
  }

  std::string gain = LUMIVANE_GAIN_PLUGIN;
  std::string x11Editor = LUMIVANE_X11_EDITOR_PLUGIN;  // empty where built without X11
  std::string directory;
  bool hadDisplay = false;
  std::string givenDisplay;
};

std::vector<std::string> checkNames(const std::string& list) {
  std::vector<std::string> names;
  std::istringstream lines(list);
  std::string line;
  while (std::getline(lines, line)) names.push_back(line.substr(0, line.find(' ')));
  return names;
}

// The report line of one check: its status word, its name and what follows.
std::string reportLine(const std::string& report, const std::string& check) {
  std::istringstream lines(report);
  std::string line;
  while (std::getline(lines, line))
    if (line.size() > 8 && line.compare(8, check.size() + 1, check + " ") == 0) return line;
  return "";
}

void expectLine(const ToolRun& run, const std::string& check, const std::string& status,
                const std::string& containing = "") {
  std::string line = reportLine(run.out, check);
  EXPECT_EQ(line.substr(0, 8), "  " + status + "  ") << check << "\n" << run.out;
  EXPECT_NE(line.find(containing), std::string::npos) << line;
}

TEST_F(Validator, LumivanePassesEveryCheck) {
  // Without a display the editor checks reach Lumivane's editor through its headless table.
  unsetenv("DISPLAY");
  ToolRun list = validate("--list");
  ASSERT_EQ(list.exitCode, 0);
  std::vector<std::string> names = checkNames(list.out);
  ToolRun run = validate("--seed 7 '" + std::string(LUMIVANE_PLUGIN_PATH) + "'");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  for (const std::string& name : names) expectLine(run, name, "PASS");
  expectLine(run, "editor-cycles-during-audio", "PASS",
             "(headless), with audio running on another thread");
  EXPECT_NE(run.out.find("Summary: 12 passed, 0 failed, 0 skipped of 12 checks; robustness: 7 "
                         "passed, 0 failed, 0 skipped of 7 probes"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(names.size(), 12u + 7u);
  EXPECT_EQ(run.out.find("Replay"), std::string::npos);
}

TEST_F(Validator, APluginWithoutAnEditorPassesWithTheEditorChecksSkipped) {
  ToolRun run = validate("--seed 7 '" + gain + "'");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  expectLine(run, "load", "PASS",
             "'Gain' by 'Lumivane tests' through VSTPluginMain: 2 in, 2 out, 1 parameters");
  expectLine(run, "editor-cycles", "SKIP", "the plug-in has no editor");
  expectLine(run, "editor-cycles-during-audio", "SKIP", "the plug-in has no editor");
  expectLine(run, "state-round-trip", "PASS",
             "renamed and given values of their own; the current program and the name and 1 "
             "parameter value of each of 2 programs saved and loaded into a fresh effect; so was "
             "a bank file of 276 bytes ('FxBk')");
}

TEST_F(Validator, VersionIsPrinted) {
  ToolRun run = validate("--version");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "lumivane-validate 2.0.0\n");
}

// A crash ends the check's process by its signal (11), or, in a sanitizer build, after the
// sanitizer's report by the abort or exit status the sanitizer chooses.
void expectCrashLine(const ToolRun& run, const std::string& check, const std::string& step) {
  expectLine(run, check, "FAIL", " at: " + step);
  std::string line = reportLine(run.out, check);
  bool killed = line.find("killed by signal") != std::string::npos;
  bool exited = line.find("exited with status") != std::string::npos;
  EXPECT_TRUE(killed || exited) << line;
}

struct Fault {
  const char* fault;
  const char* check;
  std::string message;
  bool crashes = false;
};

TEST_F(Validator, EachFaultFailsTheCheckThatMeetsIt) {
  const Fault faults[] = {
      {"crash-on-nan-parameter", "parameter-fuzz-during-audio",
       "setParameter(0, nan) with audio running", true},
      {"nan-above-192k", "sample-rates",
       "32-bit processing at 352800 Hz, a block of 512 frames: output 0 frame 0 is NaN"},
      {"subnormal-output", "process-before-resume", "output 0 frame 0 is subnormal"},
      {"writes-past-block", "open-close-cycles",
       "output 0 was written past the end of the block, at frame 512"},
      {"unterminated-name", "texts",
       "effGetParamName (8) for parameter 0 has no terminating zero within the 64 bytes hosts "
       "give"},
      {"doubled-read-back", "state-round-trip", "after loading, was"},
      {"automates-unknown-parameter", "parameter-sweep",
       "the plug-in sent audioMasterAutomate for parameter 5, which it does not have (it has 1)"},
      {"crash-on-opcode-53", "opcode-fuzz-null-pointers", "opcode 53 (retired in VST 2.4),", true},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.fault);
    ToolRun run = validateFaulty(fault.fault,
                                 std::string("--robustness --check load --check ") + fault.check);
    EXPECT_EQ(run.exitCode, 1);
    expectLine(run, "load", "PASS");
    if (fault.crashes)
      expectCrashLine(run, fault.check, fault.message);
    else
      expectLine(run, fault.check, "FAIL", fault.message);
    const bool probe = std::string(fault.check) == "parameter-fuzz-during-audio" ||
                       std::string(fault.check) == "opcode-fuzz-null-pointers";
    const std::string summary =
        probe ? "Summary: 1 passed, 0 failed, 0 skipped of 1 checks; robustness: 0 passed, 1 "
                "failed, 0 skipped of 1 probes\n"
              : "Summary: 1 passed, 1 failed, 0 skipped of 2 checks\n";
    EXPECT_NE(run.out.find(summary), std::string::npos) << run.out;
  }
}

// Some plug-ins automate a parameter while their entry point builds the effect: hosts ignore that,
// and so does the validator, with a note, instead of failing the load and skipping the rest.
TEST_F(Validator, AutomationBeforeTheEntryPointReturnsIsIgnoredWithANote) {
  ToolRun run = validateFaulty("automates-at-entry", "--check load --check parameter-sweep");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  expectLine(run, "load", "PASS");
  expectLine(run, "parameter-sweep", "PASS");
  EXPECT_NE(run.out.find("note: the entry point sent audioMasterAutomate for parameter 0 before it "
                         "returned the effect; hosts ignore it"),
            std::string::npos)
      << run.out;
}

// A value that comes back as another number which the plug-in shows the same (a switch saved as
// 0.3, "off", loaded as 0, "off") passes, judged by its display, with a note; one shown otherwise
// fails with both displays.
TEST_F(Validator, StateValuesAreJudgedByTheirDisplay) {
  ToolRun stepped = validateFaulty("stepped-switches", "--seed 3 --check state-round-trip");
  EXPECT_EQ(stepped.exitCode, 0) << stepped.out;
  expectLine(stepped, "state-round-trip", "PASS");
  EXPECT_NE(stepped.out.find("came back as other numbers that the plug-in shows the same, judged "
                             "by their display; the first: program "),
            std::string::npos)
      << stepped.out;
  ToolRun doubled = validateFaulty("doubled-read-back", "--seed 3 --check state-round-trip");
  EXPECT_EQ(doubled.exitCode, 1);
  expectLine(doubled, "state-round-trip", "FAIL", "after loading, was");
}

// A failed robustness probe is reported in its own section; it fails the run only when asked.
TEST_F(Validator, RobustnessProbesCountOnlyWhenAsked) {
  const struct {
    std::string options;
    int exitCode;
    bool counted;
  } cases[] = {{"", 0, false}, {"--robustness", 1, true}, {"--strictness 8", 1, true}};
  for (const auto& run : cases) {
    SCOPED_TRACE(run.options);
    ToolRun result = validateFaulty("crash-on-opcode-53", run.options + " --check load --check "
                                                                        "opcode-fuzz-null-pointers");
    EXPECT_EQ(result.exitCode, run.exitCode) << result.out;
    const std::string header = "Robustness against a host that breaks the contract";
    const std::size_t section = result.out.find(header);
    ASSERT_NE(section, std::string::npos) << result.out;
    EXPECT_LT(section, result.out.find("opcode-fuzz-null-pointers")) << result.out;
    EXPECT_EQ(result.out.find("(not counted in the verdict)") == std::string::npos, run.counted);
    EXPECT_NE(result.out.find("Replay: "), std::string::npos);
  }
}

// A plug-in that crashes while it is unloaded fails the check it was loaded for, even one that
// passed; a check that failed keeps its own reason first.
TEST_F(Validator, ACrashWhileTheLibraryIsUnloadedFailsTheCheck) {
  setenv("LUMIVANE_GAIN_CRASH_AT_UNLOAD", "1", 1);
  const struct {
    const char* fault;
    const char* ownReason;  // the check's own reason for failing, "" where it passes
  } cases[] = {{"", ""}, {"automates-unknown-parameter", "which it does not have (it has 1)"}};
  for (const auto& unloading : cases) {
    SCOPED_TRACE(unloading.fault);
    ToolRun run = validateFaulty(unloading.fault, "--check parameter-sweep");
    EXPECT_EQ(run.exitCode, 1);
    expectLine(run, "parameter-sweep", "FAIL");
    const std::string ownReason = unloading.ownReason;
    if (ownReason.empty())
      EXPECT_EQ(reportLine(run.out, "parameter-sweep").find("; then "), std::string::npos);
    else
      expectLine(run, "parameter-sweep", "FAIL", ownReason + "; then ");
    std::string line = reportLine(run.out, "parameter-sweep");
    EXPECT_NE(line.find(" after the check, while the library was unloaded"), std::string::npos)
        << line;
    // Killed by the signal, or in a sanitizer build ended after its report.
    EXPECT_TRUE(line.find("killed by signal") != std::string::npos ||
                line.find("exited with status") != std::string::npos)
        << line;
  }
}

// Each value that no host should send crashes the gain plug-in's last parameter (of eight) in
// turn: whatever the seed, and at the lowest strictness, with the fewest random values, the
// parameter fuzz gives it that value.
TEST_F(Validator, TheParameterFuzzGivesEveryParameterEverySpecialValueInEveryRun) {
  // A robustness probe, counted here so that a crash fails the run.
  setenv("LUMIVANE_GAIN_PARAMETERS", "8", 1);
  const std::pair<const char*, const char*> values[] = {
      {"nan", "nan"},
      {"inf", "inf"},
      {"-inf", "-inf"},
      {"-1", "-1"},
      {"2", "2"},
      {"0x1p-149", "1.4013e-45"},
      {"0x1.fffffep+127", "3.40282e+38"},
  };
  for (const auto& [value, shown] : values) {
    for (const char* seed : {"1", "2"}) {
      SCOPED_TRACE(std::string(value) + ", seed " + seed);
      setenv("LUMIVANE_FAULT", (std::string("crash-on-last-parameter-value:") + value).c_str(), 1);
      ToolRun run = validate("--robustness --seed " + std::string(seed) +
                             " --strictness 1 --check parameter-fuzz-during-audio '" + gain + "'");
      EXPECT_EQ(run.exitCode, 1);
      expectCrashLine(run, "parameter-fuzz-during-audio",
                      "setParameter(7, " + std::string(shown) + ") with audio running");
    }
  }
}

struct StateCase {
  const char* fault;
  const char* programs;
  const char* status;
  std::string message;
};

// The state round trip renames programs and sets their values, one after the other, and saves
// them all as a host does: a plug-in that loses a name or a value on the way fails, and one that
// names no programs skips, saying why; one without programs has its values alone saved.
TEST_F(Validator, APluginThatForgetsProgramNamesOrValuesFailsTheStateRoundTrip) {
  const StateCase cases[] = {
      {"", "5", "PASS",
       "renamed and given values of their own; the current program and the name and 1 parameter "
       "value of each of 5 programs saved and loaded into a fresh effect; so was a bank file of "
       "456 bytes ('FxBk')"},
      {"ignores-program-name", "2", "FAIL", "effSetProgramName('Saved "},
      {"forgets-program-names", "2", "FAIL", "when the project is saved, was renamed 'Saved "},
      {"values-shared-by-programs", "2", "FAIL", "when the project is saved, was set to "},
      {"unnamed-programs", "2", "SKIP",
       "the plug-in gives its programs no names: effGetProgramName answers an empty name, also "
       "after effSetProgramName, and effGetProgramNameIndexed names none"},
      {"", "0", "PASS",
       "the plug-in has no programs: 1 parameter value given, saved and loaded into a fresh "
       "effect; so was a bank file of 216 bytes ('FxBk')"},
  };
  for (const StateCase& state : cases) {
    SCOPED_TRACE(std::string(state.fault) + ", " + state.programs + " programs");
    setenv("LUMIVANE_GAIN_PROGRAMS", state.programs, 1);
    setenv("LUMIVANE_FAULT", state.fault, 1);
    ToolRun run = validate("--seed 7 --check state-round-trip '" + gain + "'");
    EXPECT_EQ(run.exitCode, std::string(state.status) == "FAIL" ? 1 : 0) << run.out;
    expectLine(run, "state-round-trip", state.status, state.message);
  }
}

// A plug-in that keeps its programs in chunks has them saved and loaded through its bank chunk,
// and written in a bank file as that chunk.
TEST_F(Validator, APluginThatKeepsChunksPassesTheStateRoundTripThroughThem) {
  setenv("LUMIVANE_GAIN_CHUNKS", "1", 1);
  ToolRun run = validate("--seed 7 --check state-round-trip '" + gain + "'");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  expectLine(run, "state-round-trip", "PASS",
             "saved and loaded into a fresh effect through the plug-in's chunk; so was a bank "
             "file of 220 bytes ('FBCh')");
}

TEST_F(Validator, AHangingCheckIsStoppedAtItsTimeLimit) {
  ToolRun run =
      validateFaulty("hang-on-block-of-7", "--timeout 2 --check block-sizes --check longer-blocks");
  EXPECT_EQ(run.exitCode, 1);
  expectLine(run, "block-sizes", "FAIL", "timed out: no progress for 2 s at: 32-bit in blocks of 7");
  expectLine(run, "longer-blocks", "PASS");
}

// The timeout is a limit on time without progress: a slow check that keeps taking steps is not
// hung, however long it runs in all, up to the total timeout.
TEST_F(Validator, ASlowCheckThatMovesOnIsNotHung) {
  const std::string check = " --strictness 1 --check open-close-cycles";
  ToolRun slow = validateFaulty("slow-processing", "--timeout 1" + check);
  EXPECT_EQ(slow.exitCode, 0) << slow.out;
  expectLine(slow, "open-close-cycles", "PASS");
  ToolRun capped = validateFaulty("slow-processing", "--timeout 1 --total-timeout 1" + check);
  EXPECT_EQ(capped.exitCode, 1);
  expectLine(capped, "open-close-cycles", "FAIL", "timed out after the total of 1 s at: cycle ");
}

// What the plug-in starts goes with the check's process.
TEST_F(Validator, ProcessesThePluginStartsEndWithTheCheck) {
  const std::string pidFile = directory + "/sleeper.pid";
  setenv("LUMIVANE_GAIN_PID_FILE", pidFile.c_str(), 1);
  ToolRun run = validateFaulty("forks-on-open", "--check texts");
  unsetenv("LUMIVANE_GAIN_PID_FILE");
  expectLine(run, "texts", "PASS");
  const pid_t sleeper = std::atoi(readFile(pidFile).c_str());
  ASSERT_GT(sleeper, 0);
  bool gone = false;
  for (int wait = 0; wait < 200 && !gone; ++wait) {
    gone = kill(sleeper, 0) != 0;
    if (!gone) usleep(10000);
  }
  EXPECT_TRUE(gone) << "process " << sleeper << " outlived the check";
}

// A validator stopped by a signal ends the check it runs and leaves no temporary file behind.
TEST_F(Validator, AStoppedValidatorLeavesNothingBehind) {
  const std::string temporary = path("tmp");
  ASSERT_EQ(mkdir(temporary.c_str(), 0700), 0);
  setenv("LUMIVANE_FAULT", "slow-processing", 1);
  const std::string command = "cd '" + directory + "' && { TMPDIR='" + temporary + "' '" +
                              LUMIVANE_VALIDATE_PATH + "' --check open-close-cycles '" + gain +
                              "' >/dev/null & sleep 1; kill -TERM $!; wait $!; }";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
  std::vector<std::string> left;
  DIR* folder = opendir(temporary.c_str());
  ASSERT_NE(folder, nullptr);
  while (dirent* entry = readdir(folder))
    if (entry->d_name[0] != '.') left.push_back(entry->d_name);
  closedir(folder);
  EXPECT_TRUE(left.empty()) << left.size() << " temporary files left, the first " << left.front();
}

// Each check's process has a memory limit; a plug-in that reaches it fails that check, which
// says so, instead of taking the machine's memory.
TEST_F(Validator, AMemoryLimitEndsAPluginThatTakesTooMuch) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitized validator sets no memory limit";
#endif
  ToolRun run = validateFaulty("eats-memory-on-resume", "--memory-limit 1 --check texts");
  EXPECT_EQ(run.exitCode, 1);
  expectLine(run, "texts", "FAIL", "reached the memory limit of 1 GiB (--memory-limit)");
}

TEST_F(Validator, ACrashFailsOneCheckAndTheSuiteGoesOn) {
  ToolRun run = validateFaulty("crash-on-opcode-53", "--robustness");
  EXPECT_EQ(run.exitCode, 1);
  expectLine(run, "opcode-fuzz", "PASS");
  expectCrashLine(run, "opcode-fuzz-null-pointers", "opcode 53 (retired in VST 2.4),");
  expectLine(run, "state-round-trip", "PASS");
  EXPECT_NE(run.out.find("Summary: 10 passed, 0 failed, 2 skipped of 12 checks; robustness: 6 "
                         "passed, 1 failed, 0 skipped of 7 probes\n"),
            std::string::npos)
      << run.out;
}

TEST_F(Validator, TheSeedReplaysAFailureExactly) {
  ToolRun first =
      validateFaulty("crash-on-opcode-53", "--seed 42 --check opcode-fuzz-null-pointers");
  std::string replay =
      "Replay: lumivane-validate --seed 42 --strictness 5 --check opcode-fuzz-null-pointers '" +
      gain + "'";
  EXPECT_NE(first.out.find(replay), std::string::npos) << first.out;
  ToolRun again =
      validateFaulty("crash-on-opcode-53", "--seed 42 --check opcode-fuzz-null-pointers");
  std::string line = reportLine(first.out, "opcode-fuzz-null-pointers");
  EXPECT_NE(line.find("opcode 53 (retired in VST 2.4), index"), std::string::npos) << line;
  EXPECT_EQ(reportLine(again.out, "opcode-fuzz-null-pointers"), line);
}

TEST_F(Validator, ADamagedRecordFailsLoadingAndSkipsTheRest) {
  ToolRun run = validateFaulty("null-set-parameter", "");
  EXPECT_EQ(run.exitCode, 1);
  expectLine(run, "load", "FAIL", "' has no setParameter function");
  expectLine(run, "open-close-cycles", "SKIP", "the plug-in did not load");
  EXPECT_NE(run.out.find("Summary: 0 passed, 1 failed, 11 skipped of 12 checks; robustness: 0 "
                         "passed, 0 failed, 7 skipped of 7 probes"),
            std::string::npos)
      << run.out;
}

TEST_F(Validator, LibrariesThatAreNoPluginsFailLoading) {
  std::ofstream(path("text.so")) << "this is not a library\n";
  const std::pair<std::string, std::string> cases[] = {
      {path("text.so"), "is not a loadable plug-in library"},
      {LUMIVANE_NO_ENTRY_PLUGIN, "has no VST 2.4 entry point (VSTPluginMain or main)"},
      {LUMIVANE_NULL_ENTRY_PLUGIN, "the entry point VSTPluginMain of '"},
  };
  for (const auto& [library, message] : cases) {
    SCOPED_TRACE(library);
    ToolRun run = validate("--check load '" + library + "'");
    EXPECT_EQ(run.exitCode, 1);
    expectLine(run, "load", "FAIL", message);
  }
}

// Hosts give 64-byte buffers: a text longer than the interface's nominal length is a note at every
// strictness, never a failure.
TEST_F(Validator, LongTextsAreNotesAtEveryStrictness) {
  std::string lumivane = "'" + std::string(LUMIVANE_PLUGIN_PATH) + "'";
  for (const char* strictness : {"1", "5", "10"}) {
    SCOPED_TRACE(strictness);
    ToolRun run = validate(std::string("--strictness ") + strictness + " --check texts " + lumivane);
    EXPECT_EQ(run.exitCode, 0);
    expectLine(run, "texts", "PASS");
    EXPECT_NE(
        run.out.find("note: effGetParamName (8) for parameter 1 'Expression' has 10 characters"),
        std::string::npos)
        << run.out;
  }
}

struct BadCommand {
  std::string arguments;
  std::string message;
};

TEST_F(Validator, BadCommandLinesGiveOneClearLine) {
  std::string plugin = " '" + gain + "'";
  const BadCommand cases[] = {
      {"", "no plug-in library given"},
      {"--strictness 0" + plugin, "--strictness needs a whole number from 1 to 10, not '0'"},
      {"--strictness=11" + plugin, "--strictness needs a whole number from 1 to 10, not '11'"},
      {"--seed -1" + plugin, "--seed needs a whole number"},
      {"--timeout 0" + plugin, "--timeout needs a whole number from 1"},
      {"--check" + plugin, "--check: no check is named"},
      {"--check frobnicate" + plugin, "--check: no check is named 'frobnicate' (see --list)"},
      {"--list=yes", "--list takes no value"},
      {"--fast" + plugin, "unknown option '--fast'"},
      {plugin + plugin, "one plug-in library at a time"},
      {"'" + path("missing.so") + "'", "is no plug-in file"},
      {"'" + directory + "'", "is no plug-in file"},
  };
  for (const BadCommand& bad : cases) {
    SCOPED_TRACE(bad.arguments);
    ToolRun run = validate(bad.arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.rfind("lumivane-validate: ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(bad.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(Validator, HelpTellsTheExitStatusesAndListNamesEveryCheckOnce) {
  ToolRun help = validate("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("Usage: lumivane-validate [options] PLUGIN"), std::string::npos);
  EXPECT_NE(help.out.find("Exit status:\n  0  every check of the contract passed or was skipped"),
            std::string::npos);
  EXPECT_NE(help.out.find("--robustness"), std::string::npos);
  std::vector<std::string> names = checkNames(validate("--list").out);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  for (const char* name :
       {"open-close-cycles", "absurd-sample-rates", "block-sizes", "opcode-fuzz-null-pointers",
        "editor-cycles-during-audio", "state-round-trip"})
    EXPECT_TRUE(std::binary_search(names.begin(), names.end(), name)) << name;
}

// --- The editor checks with and without a display -----------------------------------------------

// An X display for the validator's host windows: an Xvfb of the test's own where Xvfb is
// installed (the windows show on no one's screen, and the test needs no display around it), else
// the one DISPLAY names; none without either.
class TestDisplay {
 public:
  TestDisplay() {
    if (!startServer()) {
      const char* given = std::getenv("DISPLAY");
      if (given && *given) displayName = given;
    }
  }
  ~TestDisplay() {
    if (server <= 0) return;
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
  }
  TestDisplay(const TestDisplay&) = delete;
  TestDisplay& operator=(const TestDisplay&) = delete;

  // ":5", or empty when there is no display.
  const std::string& name() const { return displayName; }

 private:
  // Xvfb on the first free display number, which it writes to a pipe once it takes connections.
  bool startServer() {
    int ready[2];
    if (pipe(ready) != 0) return false;
    server = fork();
    if (server == 0) {
      close(ready[0]);
      int nothing = open("/dev/null", O_RDWR);
      dup2(nothing, 0);
      dup2(nothing, 1);
      dup2(nothing, 2);
      const std::string fd = std::to_string(ready[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    std::string number;
    char c = 0;
    while (server > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (server > 0 && !number.empty()) {
      displayName = ":" + number;
      return true;
    }
    if (server > 0) waitpid(server, nullptr, 0);
    server = -1;
    return false;
  }

  pid_t server = -1;
  std::string displayName;
};

// The editor checks in real X11 windows: skipped without a display (and failed instead where
// LUMIVANE_REQUIRE_DISPLAY is set), and where the tree is built without X11.
class ValidatorWithDisplay : public Validator {
 protected:
  void SetUp() override {
    Validator::SetUp();
    if (HasFatalFailure()) return;
    if (x11Editor.empty()) GTEST_SKIP() << "built without X11";
    display = std::make_unique<TestDisplay>();
    if (display->name().empty()) {
      ASSERT_EQ(std::getenv("LUMIVANE_REQUIRE_DISPLAY"), nullptr) << "no X display";
      GTEST_SKIP() << "no X display: neither Xvfb nor DISPLAY";
    }
    setenv("DISPLAY", display->name().c_str(), 1);
  }
  void TearDown() override {
    Validator::TearDown();
    display.reset();
  }

  std::string windowManner() const {
    return "(in a host window (X11 display " + display->name() + "), effEditIdle every 20 ms)";
  }

  std::unique_ptr<TestDisplay> display;
};

TEST_F(ValidatorWithDisplay, LumivanePassesTheEditorChecksInRealX11Windows) {
  ToolRun run = validate("--seed 7 --check editor-cycles --check editor-cycles-during-audio '" +
                         std::string(LUMIVANE_PLUGIN_PATH) + "'");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  expectLine(run, "editor-cycles", "PASS",
             "20 cycles of open, idle with parameter changes, and close " + windowManner());
  expectLine(run, "editor-cycles-during-audio", "PASS",
             windowManner() + ", with audio running on another thread");
  EXPECT_EQ(run.out.find("headless"), std::string::npos) << run.out;
}

struct EditorFault {
  const char* fault;
  const char* status;
  std::string message;
  bool crashes = false;
};

TEST_F(ValidatorWithDisplay, EditorsThatMisbehaveInTheirWindowsFailTheEditorChecks) {
  const EditorFault faults[] = {
      {"", "PASS", "20 cycles of open, idle with parameter changes, and close (in a host window"},
      {"editor-without-window", "FAIL",
       "effEditOpen answered 1 but made no window in the host's window in cycle 1 of 20"},
      {"editor-window-left-behind", "FAIL",
       "the editor's window is still in the host's window after effEditClose in cycle 1 of 20"},
      {"destroys-host-window", "FAIL",
       "the host window met errors after effEditOpen (an X error, BadWindow (invalid Window "
       "parameter) in X_QueryTree on 0x"},
      {"crash-on-editor-open", "FAIL", "cycle 1 of 20: opening the editor", true},
  };
  for (const EditorFault& fault : faults) {
    SCOPED_TRACE(fault.fault);
    setenv("LUMIVANE_FAULT", fault.fault, 1);
    ToolRun run = validate("--seed 7 --check editor-cycles '" + x11Editor + "'");
    EXPECT_EQ(run.exitCode, std::string(fault.status) == "PASS" ? 0 : 1) << run.out;
    if (fault.crashes)
      expectCrashLine(run, "editor-cycles", fault.message);
    else
      expectLine(run, "editor-cycles", fault.status, fault.message);
  }
}

// A display number no server runs: no socket of that number is in the folder where X servers
// keep theirs.
std::string absentDisplay() {
  for (int number = 4093;; ++number) {
    struct stat info;
    if (stat(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), &info) != 0)
      return ":" + std::to_string(number);
  }
}

TEST_F(Validator, WithoutADisplayLumivaneRunsHeadlessAndOtherEditorsAreSkipped) {
  if (x11Editor.empty()) GTEST_SKIP() << "built without X11";
  const std::string unopened = absentDisplay();
  const std::pair<std::string, std::string> displays[] = {
      {"", "DISPLAY is not set"},
      {unopened, "the X display " + unopened + " could not be opened"},
  };
  for (const auto& [display, reason] : displays) {
    SCOPED_TRACE(reason);
    if (display.empty())
      unsetenv("DISPLAY");
    else
      setenv("DISPLAY", display.c_str(), 1);
    ToolRun other = validate("--check editor-cycles '" + x11Editor + "'");
    EXPECT_EQ(other.exitCode, 0) << other.out;
    expectLine(other, "editor-cycles", "SKIP",
               "no host windows (" + reason + ") and no headless editor (LumivaneHeadlessEditor)");
    ToolRun lumivane =
        validate("--check editor-cycles '" + std::string(LUMIVANE_PLUGIN_PATH) + "'");
    EXPECT_EQ(lumivane.exitCode, 0) << lumivane.out;
    expectLine(lumivane, "editor-cycles", "PASS", "(headless)");
    EXPECT_NE(lumivane.out.find("note: no host windows (" + reason +
                                "): the editor is reached through its headless table"),
              std::string::npos)
        << lumivane.out;
  }
}

}  // namespace
