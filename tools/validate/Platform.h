#pragma once
// What the validator needs from the operating system, behind one small interface: running a
// check in a child process with a time limit, a few file names, and a window for a plug-in's
// editor to open in (the host kit loads the plug-in library). PlatformPosix.cpp implements it
// with posix_spawn, HostWindowsX11.cpp its windows with Xlib (HostWindowsNone.cpp where the
// validator is built without X11), PlatformWin32.cpp with CreateProcess and a top-level window of
// USER32.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// How a child process ended.
struct ChildEnding {
  enum class Kind { exited, killed, timedOut, notStarted };
  Kind kind = Kind::notStarted;
  int code = 0;  // exited: the exit status; killed: the signal or exception number
  // "killed by signal 11 (Segmentation fault)", "crashed with exception 0xC0000005 (access
  // violation)", "timed out after 60 s"
  std::string description;
};

// A child process that runs one check, with whatever it starts in turn; the platform file defines
// it and how it goes.
class Child;
struct ChildGone {
  void operator()(Child* child) const;
};
using ChildProcess = std::unique_ptr<Child, ChildGone>;
// Starts `arguments` (the program first) with standard input empty and standard output and error
// into the file `outputPath`; null, with the reason in `ending`, when it cannot start. A child
// and every process it starts are killed if the validator itself is stopped by a signal.
ChildProcess startChild(const std::vector<std::string>& arguments, const std::string& outputPath,
                        ChildEnding& ending);
// True once the child has ended, with how in `ending`; every process it started is ended too.
bool childEnded(Child& child, ChildEnding& ending);
// Kills the child and every process it started, and waits for its end.
void killChild(Child& child);
// The size of a file in bytes; 0 when there is none.
std::uint64_t fileSize(const std::string& path);
// Readies the process that runs one check: a plug-in that crashes in it ends the process at once,
// with no error dialog or debugger in between, so that the validator sees how it ended; it may
// have `memoryLimit` bytes of memory at most (0: no limit, and none where the system has no such
// limit). Answers whether the limit was set.
bool prepareCheckProcess(std::uint64_t memoryLimit);

// The path of the running program, so that it can start itself again.
std::string executablePath();
// A file name of the system's temporary folder that no other file has, with `stem` in it. Where
// the system has signals, it is removed if one stops the validator before removeFile.
std::string temporaryFile(const std::string& stem);
void removeFile(const std::string& path);

// Host windows: a top-level window of the validator's own that a plug-in's editor opens in as the
// child of a host's window. Its native handle (an HWND on Windows, an X11 window id on Linux) is
// the parent that effEditOpen gets. On Linux there are host windows while an X display can be
// opened (DISPLAY names it); without one, Lumivane's headless editor table stands in.
bool hasHostWindows();
// What the host windows are ("X11 display :99", "USER32"), or why there are none ("DISPLAY is
// not set"), for the report.
std::string hostWindowSystem();
// A visible host window whose client area is `width` by `height` pixels, or null with the
// system's reason in `error`.
void* openHostWindow(int width, int height, std::string& error);
// True while a window (the editor's) lives inside the host window.
bool hasChildWindow(void* window);
// Destroys the host window and whatever still lives inside it.
void closeHostWindow(void* window);
// The host's message loop for `milliseconds`: dispatches the thread's window messages as they
// come and calls `idle` every `idleMilliseconds`, as a host's editor timer does.
void pumpMessages(int milliseconds, int idleMilliseconds, const std::function<void()>& idle);
// The errors the window system answered the validator's own requests with since the last call
// ("an X error, BadWindow (invalid Window parameter) in X_QueryTree on 0x200001"), or an empty
// text. A plug-in that destroys or damages the host's window causes them; they never end the
// validator.
std::string takeHostWindowErrors();

}  // namespace platform
