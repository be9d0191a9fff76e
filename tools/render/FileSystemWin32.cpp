// lumivane-render's files through the C runtime and Win32 calls of MinGW.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "tools/render/FileSystem.h"

namespace filesystem {

const char* const kFolderSeparators = "/\\";

namespace {

// errno for the last Win32 error, for the messages the render builds with strerror.
void setErrnoFromSystem() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      errno = ENOENT;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      errno = EACCES;
      break;
    default:
      errno = EIO;
  }
}

}  // namespace

bool fileKey(const std::string& path, FileKey& key) {
  // Opening with no access rights reads the identity of files and folders alike.
  HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION information{};
  bool known = GetFileInformationByHandle(file, &information) != 0;
  CloseHandle(file);
  if (!known) return false;
  key.device = information.dwVolumeSerialNumber;
  key.file = (std::uint64_t(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
  return true;
}

std::string resolveFolder(const std::string& folder) {
  char resolved[MAX_PATH * 4];
  DWORD length = GetFullPathNameA(folder.c_str(), sizeof resolved, resolved, nullptr);
  if (length == 0 || length >= sizeof resolved) return "";
  DWORD attributes = GetFileAttributesA(resolved);
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return "";
  return resolved;
}

// Links are not followed on Windows: an output is written where its name says.
std::string followLink(const std::string& path) { return path; }

std::string createTemporaryBeside(const std::string& folder, const std::string& name,
                                  const std::string&) {
  // Windows files carry no permission bits to copy; a fresh name is tried until one is free. A
  // name holds at most 255 characters, the dot and the suffix of seven among them.
  constexpr std::size_t kLongestStem = 255 - 8;
  const std::string stem = name.substr(0, std::min(name.size(), kLongestStem));
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(
        suffix, sizeof suffix, ".%06lx",
        (GetTickCount() * 2654435761u + attempt * 40503u + GetCurrentProcessId()) & 0xFFFFFFul);
    std::string candidate = folder + "/." + stem + suffix;
    int descriptor =
        _open(candidate.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (descriptor >= 0) {
      _close(descriptor);
      return candidate;
    }
    if (errno != EEXIST) return "";
  }
  return "";
}

bool replaceFile(const std::string& from, const std::string& to) {
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  setErrnoFromSystem();
  return false;
}

int openForWriting(const std::string& path) {
  return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
               _S_IREAD | _S_IWRITE);
}

int closeDescriptor(int descriptor) { return _close(descriptor); }

bool errorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

}  // namespace filesystem
