#pragma once
#include <string>

namespace hostkit {

// What a program must not leave behind when a signal stops it (an interrupt such as Ctrl-C, a
// termination request, a hang-up): temporary files, and process groups it started. On the first
// call the program takes those signals; when one comes, the files are removed and the groups
// killed, and the program then ends by that signal. Where the system has no such signals
// (Windows), nothing is done.
void removeFileWhenStopped(const std::string& path);
void forgetFileWhenStopped(const std::string& path);
void killGroupWhenStopped(int processGroup);
void forgetGroupWhenStopped(int processGroup);

}  // namespace hostkit
