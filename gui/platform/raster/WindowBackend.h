#pragma once

// The window backends that the raster drawing device serves: what shows a window record's surface,
// brings its events in and answers for its input. Every record has one, of one of two kinds:
// - headless (HeadlessBackend): the window exists in memory only; tests and the command-line
//   host drive it through HeadlessWindow. Built on every platform.
// - x11 (gui/platform/x11/X11Window): a child of a Linux host's X11 window.
// The raster backend's window operations (RasterPlatform.cpp) work on the record and ask its
// backend for what differs; RasterDevice draws into the record's surface either way. Which
// backend a frame window gets is decided in one place, openFrameWindowInBackends.

#include <cstdint>

#include "gui/platform/CViewPoint.h"
#include "gui/platform/CViewRect.h"
#include "gui/platform/PlatformTypes.h"

namespace gui {
namespace platform {

struct WindowRecord;

class WindowBackend {
 public:
  virtual ~WindowBackend() = default;

  // True on the thread that may serve the window: any thread for a headless one, the creating
  // thread for an X11 one.
  virtual bool isOwnThread() const = 0;
  // The window's outer top-left corner on the screen.
  virtual CViewPoint getScreenOrigin() = 0;
  // The origin of `window` when it is this window's parent that the raster backend does not know
  // (a host's X11 window); false otherwise.
  virtual bool findParentOrigin(void* window, CViewPoint& origin) = 0;
  // Frame windows may open inside this one (a headless window standing for a host's window).
  virtual bool holdsFrameWindows() const = 0;
  // Drops from other applications reach this window's drop target.
  virtual bool acceptsDrops() const = 0;

  // endPaint: `rect` of the surface was painted. releaseWindowDevice: the surface changed.
  // Shown windows put it on screen, with an open text entry over it.
  virtual void showPainted(const CViewRect& rect) = 0;
  virtual void showChanges() = 0;

  // serveWindow: delivers the window's waiting events to the record's procedure, then its
  // waiting paint. Inside a delivery (a control's own loop under a press) only paint requests
  // and the window's end are taken; presses, wheel turns and keys wait for the outer delivery.
  virtual void deliverEvents() = 0;
  // dispatchPendingPaint: takes the window's paint requests into the record.
  virtual void collectPaintRequests() = 0;

  // The input polls while this window took the last press or wheel turn of its thread.
  virtual AsyncInputState readInput() = 0;
  virtual CViewPoint getCursorPosition() = 0;
  virtual uint32_t getDoubleClickTime() = 0;

  // The record's text entry opened (it takes the keyboard focus), or closed: the focus goes back
  // and what the box covered, `rect`, is shown again.
  virtual void textEntryOpened() = 0;
  virtual void textEntryClosed(const CViewRect& rect) = 0;

  // The record is gone: the backend frees the surface, and its window and connection, once any
  // delivery of this window still on the stack has returned. Nothing may call it afterwards.
  virtual void release() = 0;
};

// The frame's window inside `parent` from the first backend that takes the parent: a headless
// window's child, then (where built in) a child of a host's X11 window. Null when none does.
WindowRecord* openFrameWindowInBackends(void* parent, int32_t width, int32_t height);

// The window whose press, wheel turn or opening (X11) came last on the calling thread: its
// backend answers the input polls, which name no window (pollMouseButtons needs no frame). When
// it is gone, the headless input state answers.
void setInputWindow(WindowRecord* window);

}  // namespace platform
}  // namespace gui
