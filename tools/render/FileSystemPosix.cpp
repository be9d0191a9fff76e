// lumivane-render's files through POSIX calls.
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "tools/render/FileSystem.h"

namespace filesystem {

// The POSIX build has only '/' as a separator.
const char* const kFolderSeparators = "/";

namespace {

// A replaced file keeps its permissions; a new one gets what the user's umask gives new files.
mode_t modeFor(const std::string& path) {
  struct stat status {};
  // Keeps the permission bits together with the setuid, setgid and sticky bits.
  if (stat(path.c_str(), &status) == 0) return status.st_mode & 07777;
  // umask can only be read by setting it, so the old mask is put back at once. With a mask of 022,
  // a new file gets 0644.
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool fileKey(const std::string& path, FileKey& key) {
  struct stat status {};
  // stat follows links, so the key is the one of the link's target.
  if (stat(path.c_str(), &status) != 0) return false;
  key.device = static_cast<std::uint64_t>(status.st_dev);
  key.file = static_cast<std::uint64_t>(status.st_ino);
  return true;
}

std::string resolveFolder(const std::string& folder) {
  char resolved[PATH_MAX];
  return realpath(folder.c_str(), resolved) ? resolved : "";
}

std::string followLink(const std::string& path) {
  struct stat status {};
  // A path that is no link, or that lstat cannot read, comes back unchanged.
  if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved)) return resolved;
  // A link to a file not made yet: where it points, from the link's own folder.
  std::string to(PATH_MAX, '\0');
  // readlink does not add a terminator, so the returned length sizes the string.
  const ssize_t length = readlink(path.c_str(), to.data(), to.size());
  if (length <= 0) return "";
  to.resize(static_cast<std::size_t>(length));
  if (to[0] == '/') return to;
  const std::size_t slash = path.find_last_of('/');
  // A relative target is taken from the link's folder; for example, "out/link" pointing to
  // "new.wav" becomes "out/new.wav".
  return slash == std::string::npos ? to : path.substr(0, slash + 1) + to;
}

std::string createTemporaryBeside(const std::string& folder, const std::string& name,
                                  const std::string& path) {
  constexpr std::size_t kAddedCharacters = 8;  // the dot before, ".XXXXXX" after
  // Keeps the whole name within NAME_MAX once the dot and ".XXXXXX" are added.
  const std::size_t room = NAME_MAX - kAddedCharacters;
  std::string pattern = folder + "/." + name.substr(0, std::min(name.size(), room)) + ".XXXXXX";
  int descriptor = mkstemp(pattern.data());
  if (descriptor < 0) return "";
  // mkstemp creates the file with mode 0600; this gives it the mode the target has, or would get.
  fchmod(descriptor, modeFor(path));
  close(descriptor);
  return pattern;
}

bool replaceFile(const std::string& from, const std::string& to) {
  // rename replaces the target in one step when both paths are on the same file system.
  return std::rename(from.c_str(), to.c_str()) == 0;
}

int openForWriting(const std::string& path) {
  // O_CLOEXEC keeps the descriptor from leaking into child processes.
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

int closeDescriptor(int descriptor) { return ::close(descriptor); }

bool errorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace filesystem
