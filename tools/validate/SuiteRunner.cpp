/*
 * Runs each chosen check in a child process of this same executable, which writes to a temporary
 * result file and a temporary output file. The runner polls the result file's size as a sign of
 * progress and ends a stalled or overlong child. It then combines the file's last status line with
 * the way the process ended into a verdict. Contract checks run first, then robustness probes. The
 * run prints a report line per check, a summary and a replay command. It returns 2 when the
 * plug-in path is not a file, 1 when a counted check failed, and 0 otherwise.
 */
#include "tools/validate/SuiteRunner.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tools/validate/CheckContext.h"
#include "tools/validate/CheckList.h"
#include "tools/validate/CheckRunner.h"
#include "tools/validate/Platform.h"
#include "tools/validate/ResultFile.h"

namespace {

// Report lines are "  " + four-letter status + "  " + 32-wide name + " ", so verdict text starts
// at column 41.
constexpr int kNameColumn = 32;
// Lines of a failed check's process output shown under its report line.
constexpr std::size_t kOutputLines = 6;
// Counted in characters of the cleaned line, not of the raw output.
constexpr std::size_t kOutputLineLength = 200;

// Defaults to failed, so a verdict built without a status reads as a failure.
struct Verdict {
  ResultFile::Status status = ResultFile::Status::failed;
  std::string text;
  std::vector<std::string> notes;
};

Verdict judgeEnding(const ResultFile::Contents& result, const platform::ChildEnding& ending);

// Rounds down, so 1.5 GiB shows as "1 GiB"; runInChild hands the child the same whole-GiB figure.
std::string gibibytes(std::uint64_t bytes) {
  return std::to_string(bytes >> 30) + " GiB";
}

// What the child left in its result file, judged with the way its process ended.
Verdict judge(const ResultFile::Contents& result, const platform::ChildEnding& ending,
              const ValidateOptions& options) {
  Verdict verdict = judgeEnding(result, ending);
  // However the plug-in went on after an allocation was refused, the limit is why it failed.
  const bool refused = std::find(result.notes.begin(), result.notes.end(), kMemoryLimitNote) !=
                       result.notes.end();
  // Only a failed verdict is rewritten; a check that passed or was skipped despite a refused
  // allocation keeps its status. The note is then removed because its content now heads the
  // reason.
  if (refused && verdict.status == ResultFile::Status::failed) {
    verdict.text = "reached the memory limit of " + gibibytes(options.memoryLimitBytes) +
                   " (--memory-limit): " + verdict.text;
    verdict.notes.erase(std::remove(verdict.notes.begin(), verdict.notes.end(), kMemoryLimitNote),
                        verdict.notes.end());
  }
  return verdict;
}

// Waits for the check's process. Every step it writes to its result file is progress: it is
// ended when it makes none for the timeout, and in any case after the total timeout.
platform::ChildEnding waitForCheck(platform::Child& child, const std::string& resultPath,
                                   const ValidateOptions& options) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  // Any growth of the result file resets this, since the child flushes every line it appends.
  Clock::time_point lastProgress = start;
  std::uint64_t progress = 0;
  platform::ChildEnding ending;
  while (!platform::childEnded(child, ending)) {
    const Clock::time_point now = Clock::now();
    if (const std::uint64_t size = platform::fileSize(resultPath); size != progress) {
      progress = size;
      lastProgress = now;
    }
    const double still = std::chrono::duration<double>(now - lastProgress).count();
    const double all = std::chrono::duration<double>(now - start).count();
    // When both limits are exceeded, the stall message is the one given; seconds in the message
    // are truncated.
    if (still > options.timeoutSeconds || all > options.totalTimeoutSeconds) {
      platform::killChild(child);
      ending.kind = platform::ChildEnding::Kind::timedOut;
      ending.description =
          still > options.timeoutSeconds
              ? "timed out: no progress for " + std::to_string(static_cast<int>(still)) + " s"
              : "timed out after the total of " +
                    std::to_string(static_cast<int>(options.totalTimeoutSeconds)) + " s";
      return ending;
    }
    // Polling every 5 ms bounds how late a child's end or a timeout is noticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return ending;
}

// What the result file says, with the way the process ended.
Verdict judgeEnding(const ResultFile::Contents& result, const platform::ChildEnding& ending) {
  Verdict verdict{result.status, result.text, result.notes};
  bool endedWell = ending.kind == platform::ChildEnding::Kind::exited && ending.code == 0;
  // No status line at all: the child died or was ended before writing its first step.
  if (!result.found)
    return {ResultFile::Status::failed, ending.description + " before the check began", {}};
  // The last step written names where the child stopped, e.g. "timed out: no progress for 30 s at:
  // renaming program 2".
  if (result.status == ResultFile::Status::running)
    verdict = {ResultFile::Status::failed,
               (endedWell ? "the process ended without a verdict" : ending.description) +
                   " at: " + result.text,
               result.notes};
  else if (!endedWell) {
    // A check that failed keeps its own reason first: it says what went wrong in the plug-in,
    // and the bad ending may only follow from it.
    const std::string afterwards =
        ending.description + " after the check, while the library was unloaded";
    // A passed or skipped check still fails when the process ended badly afterwards; a failed one
    // keeps its own reason first.
    verdict = {ResultFile::Status::failed,
               result.status == ResultFile::Status::failed ? result.text + "; then " + afterwards
                                                           : afterwards,
               result.notes};
  }
  return verdict;
}

// A line of a child's output as the report shows it: terminal colour sequences taken out, other
// control characters replaced, cut to a readable length.
std::string printable(const std::string& line) {
  std::string shown;
  for (std::size_t i = 0; i < line.size() && shown.size() < kOutputLineLength; ++i) {
    auto c = static_cast<unsigned char>(line[i]);
    // Skips an ESC '[' sequence up to its final letter; the loop's ++i then steps past that
    // letter, so "\x1b[31mred" becomes "red".
    if (c == 0x1b && i + 1 < line.size() && line[i + 1] == '[') {
      while (i < line.size() && !std::isalpha(static_cast<unsigned char>(line[i]))) ++i;
      continue;
    }
    // Other control bytes and DEL become '?', so the report stays on one line per entry.
    shown += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
  }
  return shown;
}

// The deque keeps only the last kOutputLines non-empty lines while the whole file is read.
std::vector<std::string> lastLines(const std::string& path) {
  std::ifstream file(path);
  std::deque<std::string> lines;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty()) continue;
    lines.push_back(printable(line));
    if (lines.size() > kOutputLines) lines.pop_front();
  }
  return {lines.begin(), lines.end()};
}

Verdict runInChild(const ValidateOptions& options, const CheckDefinition& check) {
  std::string resultPath = platform::temporaryFile("lumivane-validate-result");
  std::string outputPath = platform::temporaryFile("lumivane-validate-output");
  // An empty path means the temporary file could not be made.
  if (resultPath.empty() || outputPath.empty())
    return {
        ResultFile::Status::failed, "no temporary file could be made for the check's process", {}};
  // The child reruns this executable with --run-check; the memory limit travels in whole GiB.
  std::vector<std::string> arguments = {platform::executablePath(),
                                        "--run-check",
                                        check.name,
                                        "--result-file",
                                        resultPath,
                                        "--seed",
                                        std::to_string(options.seed),
                                        "--strictness",
                                        std::to_string(options.strictness),
                                        "--memory-limit",
                                        std::to_string(options.memoryLimitBytes >> 30),
                                        options.pluginPath};
  platform::ChildEnding ending;
  // Only a started child is waited for; otherwise the verdict rests on the ending startChild left
  // and on a result file with no status line.
  if (platform::ChildProcess child = platform::startChild(arguments, outputPath, ending))
    ending = waitForCheck(*child, resultPath, options);
  Verdict verdict = judge(ResultFile::read(resultPath), ending, options);
  // Output lines carry a "| " prefix, which printLine uses to print them without "note: ".
  if (verdict.status == ResultFile::Status::failed)
    for (const std::string& line : lastLines(outputPath)) verdict.notes.push_back("| " + line);
  // Both temporary files are removed only after the result and the output have been read.
  platform::removeFile(resultPath);
  platform::removeFile(outputPath);
  return verdict;
}

// A running status never reaches here, because judgeEnding turns it into failed, so the default
// covers failed alone.
const char* statusWord(ResultFile::Status status) {
  switch (status) {
    case ResultFile::Status::passed:
      return "PASS";
    case ResultFile::Status::skipped:
      return "SKIP";
    default:
      return "FAIL";
  }
}

void printLine(const CheckDefinition& check, const Verdict& verdict) {
  std::printf("  %s  %-*s %s\n", statusWord(verdict.status), kNameColumn, check.name,
              verdict.text.c_str());
  for (const std::string& note : verdict.notes)
    std::printf("  %*s %s%s\n", 4 + 2 + kNameColumn, "",
                note.rfind("| ", 0) == 0 ? "" : "note: ", note.c_str());
  std::fflush(stdout);
}

// An empty --check list selects every check of the tier; the order follows allChecks.
std::vector<const CheckDefinition*> chosenChecks(const ValidateOptions& options, CheckTier tier) {
  std::vector<const CheckDefinition*> chosen;
  for (const CheckDefinition& check : allChecks())
    if (check.tier == tier &&
        (options.checks.empty() || std::find(options.checks.begin(), options.checks.end(),
                                             check.name) != options.checks.end()))
      chosen.push_back(&check);
  return chosen;
}

// A failed robustness probe fails the run with --robustness, and from the pedantic strictness on.
bool robustnessCounts(const ValidateOptions& options) {
  return options.robustnessCounts || options.strictness >= CheckContext::kPedanticStrictness;
}

// What one tier of checks came to.
struct TierCount {
  int passed = 0, failed = 0, skipped = 0;
  int total() const { return passed + failed + skipped; }
};

std::string countText(const TierCount& count) {
  return std::to_string(count.passed) + " passed, " + std::to_string(count.failed) + " failed, " +
         std::to_string(count.skipped) + " skipped of " + std::to_string(count.total());
}

std::string quotedForShell(const std::string& text) {
  std::string quoted = "'";
  // Each ' inside becomes '\'' (close, escaped quote, reopen), so it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

void printSummary(const ValidateOptions& options, const TierCount& contract,
                  const TierCount& robustness, bool robustnessCounts,
                  const std::vector<std::string>& failedNames) {
  std::string line = "Summary: " + countText(contract) + " checks";
  if (robustness.total() > 0) {
    line += "; robustness: " + countText(robustness) + " probes" +
            (robustnessCounts ? "" : " (not counted in the verdict)");
  }
  std::printf("%s\n", line.c_str());
  if (failedNames.empty()) return;
  std::string checks;
  for (const std::string& name : failedNames) checks += " --check " + name;
  // Repeats the seed and strictness and names every failed check of both tiers, including
  // robustness probes that were not counted.
  std::printf("Replay: lumivane-validate --seed %llu --strictness %d%s %s\n",
              static_cast<unsigned long long>(options.seed), options.strictness, checks.c_str(),
              quotedForShell(options.pluginPath).c_str());
}

}  // namespace

int runSuite(const ValidateOptions& given) {
  ValidateOptions options = given;
  std::error_code error;
  // The error_code overload keeps a path that cannot be inspected from throwing; it simply counts
  // as no plug-in file.
  if (!std::filesystem::is_regular_file(options.pluginPath, error)) {
    std::fprintf(stderr, "lumivane-validate: '%s' is no plug-in file\n",
                 options.pluginPath.c_str());
    return 2;
  }
  if (!options.seedGiven)
    options.seed = std::random_device{}() * 4294967296ull + std::random_device{}();
  std::printf("lumivane-validate: '%s', strictness %d, seed %llu\n", options.pluginPath.c_str(),
              options.strictness, static_cast<unsigned long long>(options.seed));
  TierCount counts[2];
  std::vector<std::string> failedNames;
  // Once the "load" check fails, every later check is reported as skipped instead of started, in
  // both tiers.
  bool loaded = true;
  for (CheckTier tier : {CheckTier::contract, CheckTier::robustness}) {
    const std::vector<const CheckDefinition*> checks = chosenChecks(options, tier);
    if (tier == CheckTier::robustness && !checks.empty())
      std::printf("Robustness against a host that breaks the contract%s:\n",
                  robustnessCounts(options) ? "" : " (reported, not counted in the verdict)");
    // counts[0] holds the contract tier and counts[1] the robustness tier.
    TierCount& count = counts[tier == CheckTier::contract ? 0 : 1];
    for (const CheckDefinition* check : checks) {
      Verdict verdict = loaded ? runInChild(options, *check)
                               : Verdict{ResultFile::Status::skipped, "the plug-in did not load", {}};
      if (std::string(check->name) == "load" && verdict.status == ResultFile::Status::failed)
        loaded = false;
      printLine(*check, verdict);
      if (verdict.status == ResultFile::Status::passed)
        ++count.passed;
      else if (verdict.status == ResultFile::Status::skipped)
        ++count.skipped;
      else {
        ++count.failed;
        failedNames.push_back(check->name);
      }
    }
  }
  printSummary(options, counts[0], counts[1], robustnessCounts(options), failedNames);
  // Robustness failures decide the exit code only when robustnessCounts holds.
  const bool failed = counts[0].failed > 0 || (robustnessCounts(options) && counts[1].failed > 0);
  return failed ? 1 : 0;
}
