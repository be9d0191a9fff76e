#pragma once

// The window half of the platform seam: time, input, the frame's native window with its paint
// requests and devices, the one-line text entry and the drop target. See Platform.h for the seam
// as a whole.

#include "gui/platform/PlatformDevice.h"
#include "gui/platform/PlatformDropTarget.h"
#include "gui/platform/PlatformTextEntry.h"
#include "gui/platform/PlatformTypes.h"

namespace gui {
namespace platform {

// --- Time -----------------------------------------------------------------------------------
// GetTickCount: milliseconds since system start, wrapping at 2^32.
uint32_t getTickCount();
// Sleep.
void sleepMilliseconds(uint32_t milliseconds);

// --- Input ----------------------------------------------------------------------------------
// GetAsyncKeyState for VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_SHIFT, VK_CONTROL, VK_MENU, as
// logical buttons: with the system's buttons exchanged (GetSystemMetrics(SM_SWAPBUTTON), read
// when the first frame window opens) the physical right button is the left one.
AsyncInputState readAsyncInput();
// GetCursorPos: the cursor in screen coordinates.
CViewPoint getCursorPosition();
// GetDoubleClickTime: the longest gap in milliseconds between the two clicks of a double click.
uint32_t getDoubleClickTime();

// --- A frame's hold on the system -----------------------------------------------------------
// Taken by a frame for its whole life, on its thread. Win32, in this order: OleInitialize (paired
// with OleUninitialize only when it succeeded), then a reference to msimg32.dll with its
// AlphaBlend and TransparentBlt and the version record (GetVersionExA). The raster backend holds
// nothing and answers null.
FrameSystem* acquireFrameSystem();
void releaseFrameSystem(FrameSystem* system);

// --- Windows --------------------------------------------------------------------------------
// A frame's window: a child of the host's `parent`, width x height, whose messages go to
// `procedure`. Null without a parent or for something that is no window. Win32: the first open
// frame window registers the frame's window class ("Plugin%p" with the module handle,
// CS_GLOBALCLASS, arrow cursor, COLOR_BTNFACE background) and reads the swapped-buttons setting;
// then CreateWindowExA(0, class, "Window", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS |
// WS_CLIPCHILDREN, 0, 0, width, height, parent, ...). On the raster backend the parent is one of
// its headless windows or, where the X11 window half is built in, a host's X11 window id (null
// without a display or for an id that is no window).
void* openFrameWindow(void* parent, int32_t width, int32_t height, WindowProcedure procedure);
// DestroyWindow (sends the destroy message first); on Win32 the last frame window to close
// unregisters the class (UnregisterClassA). A window that is already gone is ignored.
void closeFrameWindow(void* window);
// SetWindowLongPtrA / GetWindowLongPtrA with GWLP_USERDATA.
void setWindowUserData(void* window, void* data);
void* getWindowUserData(void* window);
// GetWindowRect: the window's outer top-left corner in screen coordinates; (0, 0) without one.
CViewPoint getWindowOrigin(void* window);
// GetUpdateRect: true when part of the window waits to be painted; the part in `rect`.
bool getUpdateRect(void* window, CViewRect& rect);
// BeginPaint (with the default background erase) / EndPaint: the paint device and the rectangle
// to paint, then validate it.
PlatformDevice* beginPaint(void* window, CViewRect& rect);
void endPaint(void* window, PlatformDevice* device);
// InvalidateRect: ask for the rectangle to be painted later.
void invalidateRect(void* window, const CViewRect& rect);
// PeekMessageA(any window of the thread, WM_PAINT, WM_PAINT, PM_REMOVE) + DispatchMessageA:
// dispatches at most one pending paint; true when one was dispatched.
bool dispatchPendingPaint();
// The calling thread's turn to serve the window, made by the editor on each of the host's idle
// calls: false when the thread is not the window's own (GetWindowThreadProcessId against
// GetCurrentThreadId), and then the caller leaves the window and what draws into it alone.
// Otherwise the events waiting for the window are delivered to its procedure first: on Win32
// the host's message loop has done that already; an X11 window reads them from its connection
// here (exposures, presses, wheel turns, keys for an open text entry, its destruction).
bool serveWindow(void* window);

// --- Window devices -------------------------------------------------------------------------
// GetDC / ReleaseDC: a device drawing onto the window (null window: the screen). What a window
// device drew is on screen once it is released.
PlatformDevice* getWindowDevice(void* window);
void releaseWindowDevice(void* window, PlatformDevice* device);

// --- Text entry -----------------------------------------------------------------------------
// An "EDIT" child of `window` (WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL plus ES_CENTER / ES_RIGHT)
// with a font of the request, margins 0, the whole text selected, EM_LIMITTEXT, the keyboard
// focus, and a procedure that calls the listener on Enter and on losing the focus. Null without
// a window.
PlatformTextEntry* createTextEntry(void* window, const TextEntryRequest& request,
                                   TextEntryListener* listener);

// --- Drag and drop --------------------------------------------------------------------------
// The calling thread joins drag and drop (OleInitialize): true when it did (S_OK, or S_FALSE when
// the thread had joined already), and only then must the same thread leave it again
// (OleUninitialize). False when the thread runs another COM model (RPC_E_CHANGED_MODE), and on
// the raster backend, which has no such system.
bool joinDragAndDrop();
void leaveDragAndDrop();
// RegisterDragDrop / RevokeDragDrop. The handler is not owned and must stay alive until revoked.
bool registerDropTarget(void* window, DropTargetHandler* handler);
void revokeDropTarget(void* window);

}  // namespace platform
}  // namespace gui
