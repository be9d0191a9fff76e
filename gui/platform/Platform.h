#pragma once

// The platform seam of the GUI toolkit: everything the toolkit asks of the system, one line of
// intent per function. The core (views, the frame, drawing contexts, bitmaps, controls, editor)
// never sees a system type. Three backends implement the seam, one per build:
// - win32/: GDI, USER32 and OLE, each call mapping onto one Win32 call or a short fixed sequence;
// - raster/: a software drawing device on 32-bit images (blue, green, red, alpha, premultiplied)
//   with headless windows, for the tests and the command-line host;
// - x11/: windows inside a Linux host's X11 window, drawn by the raster device.
// The drawing device (PlatformDevice.h) carries GDI's pixel rules, which every backend keeps, so
// that one pixel table holds for all. Windows are `void*` handles; a handle that is no live window
// is ignored or answered as "none". The value types are in PlatformTypes.h; the text entry's and
// the drop target's interfaces in PlatformTextEntry.h and PlatformDropTarget.h.

#include "gui/platform/PlatformDevice.h"
#include "gui/platform/PlatformDropTarget.h"
#include "gui/platform/PlatformTextEntry.h"
#include "gui/platform/PlatformTypes.h"

namespace gui {
namespace platform {

// --- Time -------------------------------------------------------------------------------------
// Milliseconds since the system started, wrapping at 2^32.
uint32_t getTickCount();
// Blocks the calling thread.
void sleepMilliseconds(uint32_t milliseconds);

// --- Input (system-wide, as a poll during a control's drag loop sees it) -----------------------
// The logical buttons and Shift, Control, Alt held now; swapped buttons already mapped.
AsyncInputState readAsyncInput();
// The cursor in screen coordinates.
CViewPoint getCursorPosition();
// The longest gap between the two clicks of a double click, in milliseconds.
uint32_t getDoubleClickTime();

// --- Drawing devices and graphic objects ------------------------------------------------------
// A memory device with the defaults of a new one (1 x 1 monochrome image, black pen, white
// brush, system font); null reference: compatible with the screen.
PlatformDevice* createCompatibleDevice(PlatformDevice* reference);
void deleteDevice(PlatformDevice* device);
// A pen of kPen* style, width and colour.
PlatformPen* createPen(int32_t style, int32_t width, PlatformColor color);
// A solid brush; null when the system refuses.
PlatformBrush* createSolidBrush(PlatformColor color);
// A font as described; the system substitutes what it lacks.
PlatformFont* createFont(const LogicalFont& font);
// Frees a graphic object; null is ignored.
void deleteObject(PlatformPen* pen);
void deleteObject(PlatformBrush* brush);
void deleteObject(PlatformFont* font);
void deleteObject(PlatformImage* image);

// --- Images -------------------------------------------------------------------------------------
// A zero-filled 32-bit colour image; null for a size that is not positive, absurd, or too large.
PlatformImage* createImage(int32_t width, int32_t height);
// The bytes of `row` (from the top) of an image made by createImage; null for any other.
uint8_t* imagePixelRow(PlatformImage* image, int32_t row);
// An image in the reference device's format (a memory device gives its selected image's format).
PlatformImage* createCompatibleImage(PlatformDevice* reference, int32_t width, int32_t height);
// A monochrome mask.
PlatformImage* createMonochromeImage(int32_t width, int32_t height);
// The image's width and height; false for no image.
bool getImageSize(PlatformImage* image, int32_t& width, int32_t& height);

// --- Blending (false where the system cannot; the toolkit then falls back) ---------------------
// Source-over of a block of `source` onto `target`, with a constant and the source's own alpha.
bool alphaBlend(PlatformDevice* target, int32_t x, int32_t y, int32_t width, int32_t height,
                PlatformDevice* source, int32_t sourceX, int32_t sourceY, BlendFunction blend);
// A block of `source` without the pixels of the key colour.
bool transparentBlit(PlatformDevice* target, int32_t x, int32_t y, int32_t width, int32_t height,
                     PlatformDevice* source, int32_t sourceX, int32_t sourceY, PlatformColor key);

// --- Resources of the plug-in library -----------------------------------------------------------
// The bytes of the PNG image of `id` (overrides first); empty when there is none.
ResourceBytes findLibraryResource(int32_t id);
// A bitmap resource of `id`; null when there is none.
PlatformImage* loadBitmapResource(int32_t id);
// Tests: findLibraryResource(id) answers these bytes (not copied) until cleared; null removes.
void overrideLibraryResource(int32_t id, const void* data, size_t size);
void clearLibraryResourceOverrides();

// --- A frame's hold on the system ---------------------------------------------------------------
// Whatever the system must hold while a frame lives, taken and given back on the frame's thread.
FrameSystem* acquireFrameSystem();
void releaseFrameSystem(FrameSystem* system);

// --- Windows ------------------------------------------------------------------------------------
// The frame's window inside the host's `parent`, sending its messages to `procedure`; null
// without a parent or for one that is no window.
void* openFrameWindow(void* parent, int32_t width, int32_t height, WindowProcedure procedure);
// Destroys the window after its procedure got the destroy message; a gone window is ignored.
void closeFrameWindow(void* window);
// One pointer the window keeps for its procedure.
void setWindowUserData(void* window, void* data);
void* getWindowUserData(void* window);
// The window's outer top-left corner on the screen; (0, 0) for no window.
CViewPoint getWindowOrigin(void* window);
// Whether part of the window waits to be painted, and which part.
bool getUpdateRect(void* window, CViewRect& rect);
// Asks for `rect` to be painted later.
void invalidateRect(void* window, const CViewRect& rect);
// The device and the rectangle of the waiting paint, background erased / the paint is done.
PlatformDevice* beginPaint(void* window, CViewRect& rect);
void endPaint(void* window, PlatformDevice* device);
// Delivers at most one waiting paint of the calling thread's windows; true when it did.
bool dispatchPendingPaint();
// The host's idle call: false on a thread that does not own the window, which is then left alone;
// otherwise delivers the events the backend reads itself (X11) and answers true.
bool serveWindow(void* window);
// A device drawing onto the window (null window: the screen), on screen once released.
PlatformDevice* getWindowDevice(void* window);
void releaseWindowDevice(void* window, PlatformDevice* device);

// --- Text entry ---------------------------------------------------------------------------------
// A one-line edit box over the window with the whole text selected and the keyboard focus,
// reporting Enter and the loss of focus to `listener`; null without a window.
PlatformTextEntry* createTextEntry(void* window, const TextEntryRequest& request,
                                   TextEntryListener* listener);

// --- Drag and drop ------------------------------------------------------------------------------
// The calling thread joins drag and drop; true when it did, and only then must it leave again.
bool joinDragAndDrop();
void leaveDragAndDrop();
// Drops over the window go to `handler` (not owned, alive until revoked) / no longer.
bool registerDropTarget(void* window, DropTargetHandler* handler);
void revokeDropTarget(void* window);

}  // namespace platform
}  // namespace gui
