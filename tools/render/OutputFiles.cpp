/*
 * Manages a run's output files. add refuses an output that names an input, an earlier output, a
 * folder, or a path whose folder is missing. open creates a temporary beside each target, and
 * writers then write to writePath. commit moves each temporary over its target. The destructor
 * removes any temporary still left, so a run that fails leaves its targets as they were. While
 * each temporary exists it is registered with hostkit::removeFileWhenStopped, and it is forgotten
 * once moved or removed.
 */
#include "tools/render/OutputFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "hostkit/StopCleanup.h"
#include "tools/render/FileSystem.h"
#include "tools/render/RenderError.h"

namespace {

std::string folderOf(const std::string& path) {
  std::size_t slash = path.find_last_of(filesystem::kFolderSeparators);
  // For example, "a.wav" gives "." and "/a.wav" gives "/".
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  std::size_t slash = path.find_last_of(filesystem::kFolderSeparators);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string NamedFile::describe() const {
  return role + " '" + path + "'" + (origin.empty() ? "" : " (" + origin + ")");
}

OutputFiles::OutputFiles(std::vector<NamedFile> sources) : sources(std::move(sources)) {
  // The source identities are taken once, at construction.
  for (const NamedFile& source : this->sources) sourceIdentities.emplace_back(source.path);
}

OutputFiles::~OutputFiles() {
  for (const Output& output : outputs) {
    // An empty temporary is either already committed or written in place.
    if (output.temporary.empty()) continue;
    std::remove(output.temporary.c_str());
    hostkit::forgetFileWhenStopped(output.temporary);
  }
}

void OutputFiles::cannotWrite(const NamedFile& output, const std::string& reason) const {
  std::string what = output.picture ? "the editor picture " : "";
  throw RenderError("cannot write " + what + "'" + output.path + "'" +
                    (output.origin.empty() ? "" : " (" + output.origin + ")") + ": " + reason);
}

void OutputFiles::add(const NamedFile& output) {
  FileIdentity identity(output.path);
  // Collisions are thrown with code 2, like command-line mistakes; cannotWrite uses the default
  // code.
  for (std::size_t i = 0; i < sources.size(); ++i)
    if (identity == sourceIdentities[i])
      throw RenderError(output.describe() + " is " + sources[i].role, 2);
  for (const Output& earlier : outputs)
    if (identity == earlier.identity)
      throw RenderError(output.describe() + " is also " + earlier.name.describe(), 2);

  // The link is followed so the temporary is made beside the real file and the rename replaces
  // that file, not the link.
  const std::string target = filesystem::followLink(output.path);
  if (target.empty()) cannotWrite(output, "its link cannot be read");
  struct stat status {};
  if (stat(target.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
    cannotWrite(output, "it is a folder");
  // The target's folder must already exist; nothing is created for it.
  if (stat(folderOf(target).c_str(), &status) != 0) cannotWrite(output, std::strerror(errno));
  if (!S_ISDIR(status.st_mode)) cannotWrite(output, std::strerror(ENOTDIR));
  // The temporary stays empty until open.
  outputs.push_back({output, identity, target, ""});
}

void OutputFiles::createTemporary(Output& output) {
  const std::string& path = output.target;
  struct stat status {};
  // An existing file that is not regular, such as a device, gets no temporary and is written at
  // its own path.
  if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) return;  // a device: in place
  std::string temporary = filesystem::createTemporaryBeside(folderOf(path), nameOf(path), path);
  if (temporary.empty()) cannotWrite(output.name, std::strerror(errno));
  hostkit::removeFileWhenStopped(temporary);
  output.temporary = temporary;
}

void OutputFiles::open() {
  for (Output& output : outputs) createTemporary(output);
}

std::string OutputFiles::writePath(const std::string& path) const {
  // Matches on the path exactly as it was given to add; any other path comes back unchanged.
  for (const Output& output : outputs)
    if (output.name.path == path) return output.temporary.empty() ? path : output.temporary;
  return path;
}

void OutputFiles::commit() {
  for (Output& output : outputs) {
    if (output.temporary.empty()) continue;
    // A failure throws after earlier outputs have already been moved; the temporaries not yet
    // moved are left for the destructor.
    if (!filesystem::replaceFile(output.temporary, output.target))
      cannotWrite(output.name, std::strerror(errno));
    hostkit::forgetFileWhenStopped(output.temporary);
    // Cleared so the destructor does not remove a file that is now the target.
    output.temporary.clear();
  }
}
