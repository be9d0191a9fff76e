// The validator's platform functions for Windows: checks in child processes through CreateProcessA
// with their output in an inherited file handle, temporary files through GetTempFileNameA, and a
// top-level window of USER32 for editors to open in.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "hostkit/SystemMessage.h"
#include "tools/validate/PacedIdles.h"
#include "tools/validate/Platform.h"

namespace platform {

using hostkit::systemMessage;

namespace {

struct ExceptionName {
  DWORD code;
  const char* words;
};

// The exception codes a crashing plug-in ends a process with.
constexpr ExceptionName kExceptionNames[] = {
    {0xC0000005, "access violation"},
    {0xC00000FD, "stack overflow"},
    {0xC0000094, "integer division by zero"},
    {0xC0000095, "integer overflow"},
    {0xC000001D, "illegal instruction"},
    {0xC0000096, "privileged instruction"},
    {0xC0000006, "in-page error"},
    {0xC000008C, "array bounds exceeded"},
    {0xC000008D, "floating-point denormal operand"},
    {0xC000008E, "floating-point division by zero"},
    {0xC000008F, "floating-point inexact result"},
    {0xC0000090, "floating-point invalid operation"},
    {0xC0000091, "floating-point overflow"},
    {0xC0000092, "floating-point stack check"},
    {0xC0000093, "floating-point underflow"},
    {0xC0000409, "stack buffer overrun"},
    {0xC0000374, "heap corruption"},
    {0xC0000008, "invalid handle"},
    {0xC0000017, "out of memory"},
    {0xC0000025, "noncontinuable exception"},
    {0xC0000026, "invalid disposition"},
    {0xC000013A, "ended by Ctrl+C"},
    {0x80000002, "datatype misalignment"},
    {0x80000003, "breakpoint"},
    {0xE06D7363, "C++ exception not caught"},
};

std::string hexCode(DWORD code) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(code));
  return text;
}

// The words for an exception code: from the table, or empty for an error code that it lacks
// (the system's error codes all have 0xC in their top four bits), or null for no exception.
const char* exceptionWords(DWORD code) {
  for (const ExceptionName& name : kExceptionNames)
    if (name.code == code) return name.words;
  return (code & 0xF0000000) == 0xC0000000 ? "" : nullptr;
}

// How a process that ended with `code` ended: exception codes say a crash, other codes are the
// status the program chose.
ChildEnding endingOf(DWORD code) {
  ChildEnding ending;
  ending.code = static_cast<int>(code);
  const char* words = exceptionWords(code);
  if (!words) {
    ending.kind = ChildEnding::Kind::exited;
    ending.description = "exited with status " + std::to_string(ending.code);
    return ending;
  }
  ending.kind = ChildEnding::Kind::killed;
  ending.description = "crashed with exception " + hexCode(code) +
                       (*words ? std::string(" (") + words + ")" : std::string());
  return ending;
}

ChildEnding notStarted(const std::string& why) {
  ChildEnding ending;
  ending.description = "could not start: " + why;
  return ending;
}

// One argument quoted the way the C runtime splits a command line again: quotes around it, each
// quote escaped, and the backslashes before a quote (or before the closing one) doubled.
std::string quotedArgument(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos)
    return argument;
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    quoted += c;
    backslashes = 0;
  }
  quoted.append(2 * backslashes, '\\');
  return quoted + "\"";
}

std::string commandLine(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments)
    line += (line.empty() ? "" : " ") + quotedArgument(argument);
  return line;
}

// A file handle that a child process inherits.
HANDLE inheritableFile(const char* path, DWORD access, DWORD creation) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, creation,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

// The child's process, in a job that holds whatever it starts in turn: closing the job's last
// handle ends every process in it, also when the validator itself ends.
class Child {
 public:
  ~Child() {
    if (process) CloseHandle(process);
    if (job) CloseHandle(job);
  }
  HANDLE process = nullptr;
  HANDLE job = nullptr;
};

void ChildGone::operator()(Child* child) const { delete child; }

ChildProcess startChild(const std::vector<std::string>& arguments, const std::string& outputPath,
                        ChildEnding& ending) {
  HANDLE output = inheritableFile(outputPath.c_str(), GENERIC_WRITE, CREATE_ALWAYS);
  if (output == INVALID_HANDLE_VALUE) {
    ending = notStarted(systemMessage(GetLastError()));
    return nullptr;
  }
  HANDLE input = inheritableFile("NUL", GENERIC_READ, OPEN_EXISTING);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION started{};
  std::string line = commandLine(arguments);
  BOOL ok = CreateProcessA(arguments[0].c_str(), line.data(), nullptr, nullptr, TRUE,
                           CREATE_SUSPENDED, nullptr, nullptr, &startup, &started);
  DWORD startError = GetLastError();
  CloseHandle(output);
  if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
  if (!ok) {
    ending = notStarted(systemMessage(startError));
    return nullptr;
  }
  ChildProcess child(new Child);
  child->process = started.hProcess;
  child->job = CreateJobObjectA(nullptr, nullptr);
  if (child->job) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(child->job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    AssignProcessToJobObject(child->job, child->process);
  }
  ResumeThread(started.hThread);
  CloseHandle(started.hThread);
  return child;
}

bool childEnded(Child& child, ChildEnding& ending) {
  if (WaitForSingleObject(child.process, 0) == WAIT_TIMEOUT) return false;
  DWORD code = 0;
  GetExitCodeProcess(child.process, &code);
  if (child.job) TerminateJobObject(child.job, 1);
  ending = endingOf(code);
  return true;
}

void killChild(Child& child) {
  if (child.job) TerminateJobObject(child.job, 1);
  TerminateProcess(child.process, 1);
  WaitForSingleObject(child.process, INFINITE);
}

std::uint64_t fileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

namespace {

// Ends the process at an exception that nothing handled, with the exception's code as its exit
// status. Windows does so by itself under SEM_NOGPFAULTERRORBOX; Wine starts its debugger (and
// under a display its crash dialog, which waits for a click) whatever the error mode says, after
// the filter has had its turn.
LONG WINAPI endAtUnhandledException(EXCEPTION_POINTERS* exception) {
  TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

// The memory limit is the job's, which the validator would have to set from outside; the check's
// process runs without one.
bool prepareCheckProcess(std::uint64_t) {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  SetUnhandledExceptionFilter(endAtUnhandledException);
  return false;
}

std::string executablePath() {
  std::vector<char> path(MAX_PATH);
  for (;;) {
    DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return "";
    if (length < path.size()) return std::string(path.data(), length);
    path.resize(path.size() * 2);
  }
}

std::string temporaryFile(const std::string& stem) {
  char folder[MAX_PATH + 1] = {};
  char name[MAX_PATH + 1] = {};
  DWORD length = GetTempPathA(sizeof folder, folder);
  if (length == 0 || length > MAX_PATH) return "";
  // GetTempFileNameA makes the file, named with the stem's first three letters and a number.
  if (GetTempFileNameA(folder, stem.c_str(), 0, name) == 0) return "";
  return name;
}

void removeFile(const std::string& path) { DeleteFileA(path.c_str()); }

namespace {

const char kHostWindowClass[] = "LumivaneValidateHost";
constexpr DWORD kHostWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

LRESULT CALLBACK hostWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

bool registerHostWindowClass() {
  static const bool registered = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = hostWindowProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kHostWindowClass;
    return RegisterClassA(&windowClass) != 0;
  }();
  return registered;
}

void dispatchWaitingMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

}  // namespace

bool hasHostWindows() { return true; }

std::string hostWindowSystem() { return "USER32"; }

void* openHostWindow(int width, int height, std::string& error) {
  if (!registerHostWindowClass()) {
    error = "the host window class could not be registered: " + systemMessage(GetLastError());
    return nullptr;
  }
  RECT frame{0, 0, width, height};
  AdjustWindowRect(&frame, kHostWindowStyle, FALSE);
  HWND window =
      CreateWindowExA(0, kHostWindowClass, "lumivane-validate", kHostWindowStyle, CW_USEDEFAULT,
                      CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                      nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!window) {
    error = "no host window could be made: " + systemMessage(GetLastError());
    return nullptr;
  }
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  dispatchWaitingMessages();
  return window;
}

bool hasChildWindow(void* window) {
  return GetWindow(static_cast<HWND>(window), GW_CHILD) != nullptr;
}

void closeHostWindow(void* window) {
  if (window && IsWindow(static_cast<HWND>(window))) DestroyWindow(static_cast<HWND>(window));
  dispatchWaitingMessages();
}

void pumpMessages(int milliseconds, int idleMilliseconds, const std::function<void()>& idle) {
  runPacedIdles(milliseconds, idleMilliseconds, idle, dispatchWaitingMessages,
                [](std::chrono::milliseconds wait) {
                  MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(wait.count()),
                                            QS_ALLINPUT);
                });
}

// USER32 reports no errors of the validator's window calls asynchronously: the calls answer them.
std::string takeHostWindowErrors() { return ""; }

}  // namespace platform
