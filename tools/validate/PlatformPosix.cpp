// The validator's platform functions for Linux and other POSIX systems, but for its host windows
// (HostWindowsX11.cpp, HostWindowsNone.cpp).
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "hostkit/StopCleanup.h"
#include "tools/validate/Platform.h"

extern char** environ;

namespace platform {

class Child {
 public:
  pid_t pid = 0;  // also the id of the process group of the child and what it starts
};

namespace {

ChildEnding endingOf(int status) {
  ChildEnding ending;
  if (WIFEXITED(status)) {
    ending.kind = ChildEnding::Kind::exited;
    ending.code = WEXITSTATUS(status);
    ending.description = "exited with status " + std::to_string(ending.code);
  } else {
    ending.kind = ChildEnding::Kind::killed;
    ending.code = WTERMSIG(status);
    ending.description =
        "killed by signal " + std::to_string(ending.code) + " (" + strsignal(ending.code) + ")";
  }
  return ending;
}

// The child has ended: whatever it started and left running goes too.
void endGroup(const Child& child) {
  kill(-child.pid, SIGKILL);
  hostkit::forgetGroupWhenStopped(child.pid);
}

}  // namespace

void ChildGone::operator()(Child* child) const { delete child; }

ChildProcess startChild(const std::vector<std::string>& arguments, const std::string& outputPath,
                        ChildEnding& ending) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // A process group of its own, so that what the plug-in forks can be ended with it.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  ChildProcess child(new Child);
  const int failed =
      posix_spawn(&child->pid, argv[0], &actions, &attributes, argv.data(), environ);
  if (!failed) hostkit::killGroupWhenStopped(child->pid);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) {
    ending.description = std::string("could not start: ") + std::strerror(failed);
    return nullptr;
  }
  return child;
}

bool childEnded(Child& child, ChildEnding& ending) {
  int status = 0;
  if (waitpid(child.pid, &status, WNOHANG) == 0) return false;
  endGroup(child);
  ending = endingOf(status);
  return true;
}

void killChild(Child& child) {
  kill(-child.pid, SIGKILL);
  int status = 0;
  waitpid(child.pid, &status, 0);
  endGroup(child);
}

std::uint64_t fileSize(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
}

// A crash ends a POSIX process by its signal, which the validator reads. The memory limit is one
// of address space; a sanitizer reserves far more than any limit for its own bookkeeping, so a
// sanitized build runs without one.
bool prepareCheckProcess(std::uint64_t memoryLimit) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  (void)memoryLimit;
  return false;
#else
  if (memoryLimit == 0) return false;
  struct rlimit limit {};
  limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(memoryLimit);
  return setrlimit(RLIMIT_AS, &limit) == 0;
#endif
}

std::string executablePath() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  path[length] = '\0';
  return path;
}

std::string temporaryFile(const std::string& stem) {
  const char* folder = std::getenv("TMPDIR");
  std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/" + stem + "-XXXXXX";
  const int descriptor = mkstemp(pattern.data());
  if (descriptor < 0) return "";
  hostkit::removeFileWhenStopped(pattern);
  close(descriptor);
  return pattern;
}

void removeFile(const std::string& path) {
  unlink(path.c_str());
  hostkit::forgetFileWhenStopped(path);
}

}  // namespace platform
