#pragma once
// What lumivane-render needs from the operating system's files, behind one small interface:
// FileSystemPosix.cpp implements it with POSIX calls, FileSystemWin32.cpp with the C runtime and
// Win32 calls of MinGW. The build compiles one of the two.
#include <cstdint>
#include <string>

namespace filesystem {

// The characters that end a folder in a path.
extern const char* const kFolderSeparators;

// What tells two existing files apart: the device (or volume) and the file's number on it.
struct FileKey {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
};
// The key of an existing file; false when the path names none.
bool fileKey(const std::string& path, FileKey& key);
// The folder as an absolute path, links and ".." resolved; empty when it cannot be resolved.
std::string resolveFolder(const std::string& folder);
// The file a symbolic link at `path` leads to, links resolved (a link to a file not made yet leads
// where it points); `path` itself when it is no link (or the system has none); empty when it
// cannot be read.
std::string followLink(const std::string& path);

// A new empty file "folder/.name.XXXXXX" beside `path`, made with the permissions a file at
// `path` has or would get; its path, or empty with errno set. A name too long to take the eight
// characters more is cut to fit.
std::string createTemporaryBeside(const std::string& folder, const std::string& name,
                                  const std::string& path);
// Moves `from` over `to`, replacing a file there; false with errno set.
bool replaceFile(const std::string& from, const std::string& to);

// A file descriptor open for writing binary data, created or emptied; -1 with errno set.
int openForWriting(const std::string& path);
int closeDescriptor(int descriptor);

// True when standard error is a terminal, where a progress bar can redraw itself.
bool errorIsTerminal();

}  // namespace filesystem
