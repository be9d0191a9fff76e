#pragma once

// The raster backend's windows. Every window ever made keeps its record until the process ends
// (its surface is freed when it is destroyed), so a handle or a HeadlessWindow pointer held past
// the window's end is answered as "no such window" instead of reaching freed memory, the way
// Win32 treats a stale HWND. Its window backend (WindowBackend.h: headless or X11) owns the
// surface; an X11 window belongs to one thread, and the operations that look across windows (the
// oldest waiting paint) leave another thread's windows alone.

#include <memory>
#include <vector>

#include "gui/platform/CViewRect.h"
#include "gui/platform/KeyEvent.h"
#include "gui/platform/PlatformDropTarget.h"
#include "gui/platform/PlatformTypes.h"

namespace gui {
namespace raster {
class HeadlessWindow;
class RasterTextEntry;
}  // namespace raster

namespace platform {

class WindowBackend;

struct WindowRecord {
  WindowRecord* parent = nullptr;
  std::vector<WindowRecord*> children;
  int32_t width = 0;
  int32_t height = 0;
  CViewPoint origin;  // outer top-left corner, screen coordinates
  PlatformImage* surface = nullptr;
  bool alive = true;
  void* userData = nullptr;
  bool pendingPaint = false;
  CViewRect updateRect;
  CViewRect paintingRect;  // between beginPaint and endPaint: the rectangle being painted
  int32_t paintCount = 0;
  int32_t forwardedWheel = 0;
  raster::HeadlessWindow* facade = nullptr;
  std::unique_ptr<raster::HeadlessWindow> ownedFacade;  // children: made by the backend
  raster::RasterTextEntry* entry = nullptr;
  DropTargetHandler* dropHandler = nullptr;
  WindowBackend* backend = nullptr;  // never null while the record lives; released with it
  // The frame's window procedure of a frame window; null for a top-level headless window, which
  // stands for a host's window.
  WindowProcedure procedure = nullptr;

  void* handle() { return this; }
  // A new live record: a top-level window (parent == null) or a child, shown by `backend`, which
  // owns `surface` (an image of width x height, or null when none could be had).
  static WindowRecord* create(WindowRecord* parent, int32_t width, int32_t height,
                              const CViewPoint& origin, WindowBackend* backend,
                              PlatformImage* surface);
  // The live window behind a handle, or null.
  static WindowRecord* find(void* handle);
  // Every window that still lives, oldest first.
  static std::vector<WindowRecord*> liveWindows();
  // The live windows that the calling thread serves, oldest first, at most `capacity` of them;
  // answers how many were written to `windows`.
  static size_t windowsOfThisThread(WindowRecord** windows, size_t capacity);
  // A window the calling thread may serve (any thread for a headless one).
  bool servesCallingThread() const;
  // Sends the destroy message, destroys the children, releases the backend with the surface.
  void destroy();
  // Adds rect (clipped to the client area) to the region waiting to be painted.
  void invalidate(const CViewRect& rect);
  // Delivers the waiting paint through the window procedure; false when nothing waits.
  bool dispatchPaint();
  // Calls the window's procedure; false when it asks for the default or there is none.
  bool send(WindowMessage& message);
  // A press at a client position, the input state already holding it: an open text entry takes
  // a press inside it; a press elsewhere first takes the entry's focus away, then goes to the
  // window procedure as the button-down message.
  void press(const CViewPoint& where);
  // A key while the window has the keyboard focus: only an open text entry takes keys (true).
  bool key(const KeyEvent& key);
};

// The oldest live window with a paint waiting that the calling thread may serve, or null.
WindowRecord* firstWindowWaitingForPaint();
// The default background erase of a paint: the class brush (button face) over rect.
void erasePaintArea(WindowRecord* window, const CViewRect& rect);

}  // namespace platform
}  // namespace gui
