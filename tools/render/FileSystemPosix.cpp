// lumivane-render's files through POSIX calls.
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "tools/render/FileSystem.h"

namespace filesystem {

const char* const kFolderSeparators = "/";

namespace {

// A replaced file keeps its permissions; a new one gets what the user's umask gives new files.
mode_t modeFor(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) == 0) return status.st_mode & 07777;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool fileKey(const std::string& path, FileKey& key) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return false;
  key.device = static_cast<std::uint64_t>(status.st_dev);
  key.file = static_cast<std::uint64_t>(status.st_ino);
  return true;
}

std::string resolveFolder(const std::string& folder) {
  char resolved[PATH_MAX];
  return realpath(folder.c_str(), resolved) ? resolved : "";
}

std::string createTemporaryBeside(const std::string& folder, const std::string& name,
                                  const std::string& path) {
  std::string pattern = folder + "/." + name + ".XXXXXX";
  int descriptor = mkstemp(pattern.data());
  if (descriptor < 0) return "";
  fchmod(descriptor, modeFor(path));
  close(descriptor);
  return pattern;
}

bool replaceFile(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

int openForWriting(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

void reserveSpace(int descriptor, std::int64_t bytes) {
  fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, bytes);
}

void releaseUnusedSpace(int descriptor) {
  struct stat status {};
  if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode))
    ftruncate(descriptor, status.st_size);
}

int closeDescriptor(int descriptor) { return ::close(descriptor); }

bool errorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace filesystem
