// Host windows on Linux, with Xlib: top-level windows on the validator's own connection to the
// display that DISPLAY names, opened once per check process before the plug-in is loaded, as a
// host opens its connection. A Linux editor makes its window as a child of the host's window,
// whose id it gets with effEditOpen, on a connection of its own, and is idled from the thread
// that opened it; the validator's connection sees that child through XQueryTree.
//
// X errors never end the process: errors on the validator's connection are counted and described
// to the check (a plug-in that destroys the host's window causes them), errors that reach the
// process's handler from a plug-in's connection are dropped, and a connection that breaks (the
// server went away) is marked broken and never used again.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "tools/validate/PacedIdles.h"
#include "tools/validate/Platform.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// How long a new host window may take to be mapped (a window manager maps it on its own time).
constexpr auto kMappingWait = std::chrono::seconds(2);

struct HostConnection {
  Display* display = nullptr;
  std::string name;     // the display's name, ":99"
  std::string absence;  // why there is no connection
  Atom deleteWindow = None;
  bool broken = false;
  // The validator's own errors, counted since the last takeHostWindowErrors.
  unsigned long errors = 0;
  XErrorEvent lastError{};
};

HostConnection host;

int recordError(Display* display, XErrorEvent* error) {
  if (display == host.display) {
    ++host.errors;
    host.lastError = *error;
  }
  return 0;
}

int recordBreak(Display* display) {
  if (display == host.display) host.broken = true;
  return 0;
}

// Called where Xlib would end the process after a broken connection: the validator goes on.
void keepRunning(Display*, void*) {}

HostConnection& connection() {
  static bool opened = false;
  if (opened) return host;
  opened = true;
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) {
    host.absence = "DISPLAY is not set";
    return host;
  }
  // As a host does before any other Xlib call: plug-ins may use Xlib on threads of their own.
  XInitThreads();
  XSetErrorHandler(recordError);
  XSetIOErrorHandler(recordBreak);
  host.display = XOpenDisplay(name);
  if (!host.display) {
    host.absence = std::string("the X display ") + name + " could not be opened";
    return host;
  }
  XSetIOErrorExitHandler(host.display, keepRunning, nullptr);
  host.name = DisplayString(host.display);
  host.deleteWindow = XInternAtom(host.display, "WM_DELETE_WINDOW", False);
  return host;
}

bool usable(const HostConnection& connection) { return connection.display && !connection.broken; }

Window windowOf(void* handle) {
  return static_cast<Window>(reinterpret_cast<std::uintptr_t>(handle));
}

// Reads every event that has come; a window manager's request to close the window is ignored,
// as the check closes it when it is done.
void readWaitingEvents(HostConnection& connection) {
  while (usable(connection) && XPending(connection.display) > 0) {
    XEvent event;
    XNextEvent(connection.display, &event);
  }
}

void awaitMapped(HostConnection& connection, Window window) {
  const Clock::time_point end = Clock::now() + kMappingWait;
  XEvent event;
  while (usable(connection) && Clock::now() < end) {
    if (XCheckTypedWindowEvent(connection.display, window, MapNotify, &event)) return;
    pollfd socket{ConnectionNumber(connection.display), POLLIN, 0};
    poll(&socket, 1, 10);
  }
}

std::string errorText(Display* display, const XErrorEvent& error) {
  char text[128] = {};
  XGetErrorText(display, error.error_code, text, sizeof text);
  char request[64] = {};
  std::string code = std::to_string(error.request_code);
  XGetErrorDatabaseText(display, "XRequest", code.c_str(), code.c_str(), request, sizeof request);
  char resource[32];
  std::snprintf(resource, sizeof resource, "0x%lx", error.resourceid);
  return std::string(text) + " in " + request + " on " + resource;
}

}  // namespace

bool hasHostWindows() { return connection().display != nullptr; }

std::string hostWindowSystem() {
  HostConnection& connection = platform::connection();
  return connection.display ? "X11 display " + connection.name : connection.absence;
}

void* openHostWindow(int width, int height, std::string& error) {
  HostConnection& connection = platform::connection();
  if (!connection.display) {
    error = "no host window: " + connection.absence;
    return nullptr;
  }
  if (connection.broken) {
    error = "no host window: the connection to X display " + connection.name + " broke";
    return nullptr;
  }
  Display* display = connection.display;
  const unsigned long errorsBefore = connection.errors;
  const int screen = DefaultScreen(display);
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                      static_cast<unsigned>(width), static_cast<unsigned>(height),
                                      0, BlackPixel(display, screen), BlackPixel(display, screen));
  XStoreName(display, window, "lumivane-validate");
  // The size the editor asked for, fixed, as hosts keep a plug-in's window.
  if (XSizeHints* hints = XAllocSizeHints()) {
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = width;
    hints->min_height = hints->max_height = height;
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
  }
  XSetWMProtocols(display, window, &connection.deleteWindow, 1);
  XSelectInput(display, window, StructureNotifyMask | SubstructureNotifyMask | ExposureMask);
  XMapWindow(display, window);
  XSync(display, False);
  if (connection.broken || connection.errors != errorsBefore) {
    error = connection.broken
                ? "no host window: the connection to X display " + connection.name + " broke"
                : "the X display refused a host window of " + std::to_string(width) + " x " +
                      std::to_string(height) +
                      " pixels: " + errorText(display, connection.lastError);
    if (!connection.broken) XDestroyWindow(display, window);
    connection.errors = errorsBefore;
    return nullptr;
  }
  awaitMapped(connection, window);
  readWaitingEvents(connection);
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window));
}

bool hasChildWindow(void* window) {
  HostConnection& connection = platform::connection();
  if (!usable(connection) || !window) return false;
  Window root = None, parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  // A round trip: the server has handled every request the plug-in sent before it answers.
  Status answered =
      XQueryTree(connection.display, windowOf(window), &root, &parent, &children, &count);
  if (children) XFree(children);
  return answered && count > 0;
}

void closeHostWindow(void* window) {
  HostConnection& connection = platform::connection();
  if (!usable(connection) || !window) return;
  XDestroyWindow(connection.display, windowOf(window));
  XSync(connection.display, False);
  readWaitingEvents(connection);
}

void pumpMessages(int milliseconds, int idleMilliseconds, const std::function<void()>& idle) {
  HostConnection& connection = platform::connection();
  runPacedIdles(
      milliseconds, idleMilliseconds, idle, [&] { readWaitingEvents(connection); },
      [&](std::chrono::milliseconds wait) {
        if (usable(connection)) {
          pollfd socket{ConnectionNumber(connection.display), POLLIN, 0};
          poll(&socket, 1, static_cast<int>(wait.count()));
        } else {
          std::this_thread::sleep_for(wait);
        }
      });
}

std::string takeHostWindowErrors() {
  HostConnection& connection = platform::connection();
  if (connection.broken) return "the connection to X display " + connection.name + " broke";
  if (connection.errors == 0) return "";
  std::string text =
      (connection.errors == 1 ? std::string("an X error, ")
                              : std::to_string(connection.errors) + " X errors, the last ") +
      errorText(connection.display, connection.lastError);
  connection.errors = 0;
  return text;
}

}  // namespace platform
