#pragma once
#include <string>

#include "tools/render/FileSystem.h"

// What makes two paths name the same file: the device and file number of a file that exists (so
// links and spellings like "sub/../x" are seen through), else the absolute path with its folder
// resolved.
class FileIdentity {
 public:
  explicit FileIdentity(const std::string& path);
  bool operator==(const FileIdentity& other) const;

 private:
  bool exists = false;
  filesystem::FileKey key;
  std::string resolvedPath;
};
