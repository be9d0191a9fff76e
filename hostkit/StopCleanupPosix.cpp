/*
 * Keeps one process-wide list of temporary files and process groups that a stopping signal must
 * clean up. All four public functions edit it through changeLeftovers, which installs
 * cleanUpAndStop for SIGINT, SIGTERM and SIGHUP on first use. The handler kills every listed
 * group, unlinks every listed file, then restores the default action and raises the signal again,
 * so the program still ends by it.
 */
#include "hostkit/StopCleanup.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace hostkit {

namespace {

struct Leftovers {
  std::vector<std::string> files;
  std::vector<int> groups;
};

Leftovers& leftovers() {
  static Leftovers instance;
  return instance;
}

const int kStoppingSignals[] = {SIGINT, SIGTERM, SIGHUP};

void cleanUpAndStop(int signal) {
  // A negative pid sends SIGKILL to every process in that group.
  for (int group : leftovers().groups) kill(-group, SIGKILL);
  for (const std::string& file : leftovers().files) unlink(file.c_str());
  ::signal(signal, SIG_DFL);
  // The raised signal stays blocked until this handler returns, and then ends the process with the
  // default action.
  raise(signal);
}

// The lists change only while the stopping signals are blocked, so the handler never sees them
// half changed; the handler is installed on the first change.
template <typename Change>
void changeLeftovers(Change change) {
  sigset_t stopping, previous;
  sigemptyset(&stopping);
  for (int signal : kStoppingSignals) sigaddset(&stopping, signal);
  sigprocmask(SIG_BLOCK, &stopping, &previous);
  static bool installed = false;
  if (!installed) {
    struct sigaction action {};
    action.sa_handler = cleanUpAndStop;
    sigemptyset(&action.sa_mask);
    for (int signal : kStoppingSignals) sigaction(signal, &action, nullptr);
    installed = true;
  }
  change(leftovers());
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// Removes every copy of the item; an item not in the list leaves it unchanged.
template <typename Item>
void forget(std::vector<Item>& list, const Item& item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

void removeFileWhenStopped(const std::string& path) {
  changeLeftovers([&](Leftovers& left) { left.files.push_back(path); });
}

void forgetFileWhenStopped(const std::string& path) {
  changeLeftovers([&](Leftovers& left) { forget(left.files, path); });
}

void killGroupWhenStopped(int processGroup) {
  changeLeftovers([&](Leftovers& left) { left.groups.push_back(processGroup); });
}

void forgetGroupWhenStopped(int processGroup) {
  changeLeftovers([&](Leftovers& left) { forget(left.groups, processGroup); });
}

}  // namespace hostkit
