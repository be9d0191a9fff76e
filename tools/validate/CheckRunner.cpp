#include "tools/validate/CheckRunner.h"

#include <exception>
#include <new>
#include <string>

#include "tools/validate/CheckContext.h"
#include "tools/validate/CheckList.h"
#include "tools/validate/CheckOutcomes.h"
#include "tools/validate/Platform.h"
#include "tools/validate/ResultFile.h"
#include "tools/validate/ValidatorHost.h"

namespace {

ResultFile* checkResults = nullptr;

// The first allocation refused at the memory limit is noted at once, so that the validator can
// name the limit as the check's end whatever the plug-in then does with the failure.
void noteRefusedAllocation() {
  std::set_new_handler(nullptr);
  if (checkResults) checkResults->note(kMemoryLimitNote);
  throw std::bad_alloc();
}

}  // namespace

int runCheckInThisProcess(const ValidateOptions& options) {
  const bool limited = platform::prepareCheckProcess(options.memoryLimitBytes);
  const CheckDefinition& check = *findCheck(options.runCheck);
  ResultFile results(options.resultFile);
  if (limited) {
    checkResults = &results;
    std::set_new_handler(noteRefusedAllocation);
  }
  results.step("starting");
  CheckContext context(options.pluginPath, check.name, options.strictness, options.seed, results);
  try {
    std::string detail = check.run(context);
    // Requests the plug-in made of the host while the check ran count against it too.
    std::string hostProblem = ValidatorHost::problem();
    if (!hostProblem.empty()) throw CheckFailure(hostProblem);
    results.finish(ResultFile::Status::passed, detail);
  } catch (const CheckFailure& failure) {
    results.finish(ResultFile::Status::failed, failure.what());
  } catch (const CheckSkipped& skipped) {
    results.finish(ResultFile::Status::skipped, skipped.what());
  } catch (const std::bad_alloc&) {
    results.finish(ResultFile::Status::failed, "an allocation failed");
  } catch (const std::exception& exception) {
    results.finish(ResultFile::Status::failed,
                   std::string("an exception came out of the plug-in: ") + exception.what());
  } catch (...) {
    results.finish(ResultFile::Status::failed,
                   "an exception of unknown type came out of the plug-in");
  }
  // A plug-in that crashes while its library is unloaded is reported by the validator, which
  // sees the verdict and then the crash.
  context.unload();
  return 0;
}
