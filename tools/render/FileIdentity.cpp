/*
 * Decides whether two paths name the same file. An existing file is compared by device and file
 * number, and a missing one by its path with the folder resolved. An existing file never equals a
 * missing one.
 */
#include "tools/render/FileIdentity.h"

namespace {

// The folder part resolved through links and "..", the last name kept as written.
std::string resolve(const std::string& path) {
  // For example, "out/../a.wav" in the folder "/work" becomes "/work/a.wav".
  std::size_t slash = path.find_last_of(filesystem::kFolderSeparators);
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string base = filesystem::resolveFolder(folder);
  // When the folder cannot be resolved, the path is compared as written.
  if (base.empty()) return path;
  return base + (base == "/" ? "" : "/") + name;
}

}  // namespace

FileIdentity::FileIdentity(const std::string& path) {
  exists = filesystem::fileKey(path, key);
  if (!exists) resolvedPath = resolve(path);
}

bool FileIdentity::operator==(const FileIdentity& other) const {
  if (exists != other.exists) return false;
  if (exists) return key.device == other.key.device && key.file == other.key.file;
  return resolvedPath == other.resolvedPath;
}
