// The raster backend's window half, over its window records:
// - time: getTickCount, sleepMilliseconds (RasterClock);
// - input: readAsyncInput, getCursorPosition, getDoubleClickTime, from the raster input state
//   (with its swapped-buttons setting) or from the native window that holds the input
//   (setInputWindow);
// - a frame's hold on the system: acquireFrameSystem / releaseFrameSystem hold nothing;
// - windows: openFrameWindow (a headless child of a headless window, or a native child of a
//   host's window, with the frame's procedure), closeFrameWindow, setWindowUserData /
//   getWindowUserData, getWindowOrigin;
// - painting: getUpdateRect, beginPaint / endPaint, invalidateRect, dispatchPendingPaint,
//   serveWindow;
// - window devices: getWindowDevice / releaseWindowDevice;
// - text entries (RasterTextEntry) and drop targets (headless windows only); there is no drag and
//   drop system to join.
// A record shown by a native window (NativeWindow.h) takes part in each operation on its handle:
// it shows what was drawn, brings its events in and answers for its input.

#include "gui/platform/Platform.h"
#include "gui/platform/raster/HeadlessWindow.h"
#include "gui/platform/raster/NativeWindow.h"
#include "gui/platform/raster/RasterClock.h"
#include "gui/platform/raster/RasterDevice.h"
#include "gui/platform/raster/RasterInput.h"
#include "gui/platform/raster/RasterTextEntry.h"
#include "gui/platform/raster/WindowRecord.h"

namespace gui {
namespace platform {

namespace {

raster::RasterDevice* rasterOf(PlatformDevice* device) {
  return static_cast<raster::RasterDevice*>(device);
}

// The window whose input came last on this thread (see setInputWindow). Kept as a handle: the
// window may be gone by the time it is asked, and then the raster input state answers.
thread_local WindowRecord* inputWindow = nullptr;

NativeWindow* nativeInputWindow() {
  WindowRecord* record = WindowRecord::find(inputWindow);
  return record != nullptr ? record->native : nullptr;
}

// Native windows of the calling thread looked at by one call; more editors than this on one
// thread take their exposures at their own next idle instead.
constexpr size_t kNativeWindowsPerThread = 16;

CViewRect clientArea(const WindowRecord* record) {
  return CViewRect(0, 0, record->width, record->height);
}

WindowRecord* createHeadlessChild(WindowRecord* parent, int32_t width, int32_t height) {
  WindowRecord* window = WindowRecord::create(parent, width, height, parent->origin);
  window->ownedFacade = raster::HeadlessWindow::makeFacade(window);
  window->facade = window->ownedFacade.get();
  return window;
}

}  // namespace

void setInputWindow(WindowRecord* window) { inputWindow = window; }

// --- Time -----------------------------------------------------------------------------------

uint32_t getTickCount() { return raster::RasterClock::now(); }

void sleepMilliseconds(uint32_t milliseconds) { raster::RasterClock::sleep(milliseconds); }

// --- Input ----------------------------------------------------------------------------------

AsyncInputState readAsyncInput() {
  if (NativeWindow* native = nativeInputWindow()) return native->readInput();
  const raster::InputState state = raster::RasterInput::consumeStep();
  // The state holds physical buttons; with the setting for exchanged buttons, the physical right
  // one is the logical left.
  const bool swapped = raster::RasterInput::getButtonsSwappedSetting();
  const MouseButtonState logicalLeft = swapped ? kRightButton : kLeftButton;
  const MouseButtonState logicalRight = swapped ? kLeftButton : kRightButton;
  AsyncInputState input;
  input.leftButton = (state.buttons & logicalLeft) != 0;
  input.rightButton = (state.buttons & logicalRight) != 0;
  input.middleButton = (state.buttons & kMiddleButton) != 0;
  input.shift = (state.buttons & kShift) != 0;
  input.control = (state.buttons & kControl) != 0;
  input.alt = (state.buttons & kAlt) != 0;
  return input;
}

CViewPoint getCursorPosition() {
  if (NativeWindow* native = nativeInputWindow()) return native->getCursorPosition();
  return raster::RasterInput::getState().cursor;
}

uint32_t getDoubleClickTime() {
  if (NativeWindow* native = nativeInputWindow()) return native->getDoubleClickTime();
  return raster::RasterInput::getDoubleClickTimeSetting();
}

// --- Windows --------------------------------------------------------------------------------

// --- A frame's hold on the system -----------------------------------------------------------

FrameSystem* acquireFrameSystem() { return nullptr; }

void releaseFrameSystem(FrameSystem*) {}

// --- Windows --------------------------------------------------------------------------------

void* openFrameWindow(void* parent, int32_t width, int32_t height, WindowProcedure procedure) {
  if (parent == nullptr || procedure == nullptr) return nullptr;
  WindowRecord* window = nullptr;
  if (WindowRecord* parentWindow = WindowRecord::find(parent)) {
    // A frame window inside a frame window is nothing this system makes.
    if (parentWindow->native != nullptr) return nullptr;
    window = createHeadlessChild(parentWindow, width, height);
  } else {
    window = native::createChildWindow(parent, width, height);
    if (window == nullptr) return nullptr;
    setInputWindow(window);
  }
  window->procedure = procedure;
  window->invalidate(clientArea(window));
  return window->handle();
}

void closeFrameWindow(void* window) {
  if (WindowRecord* record = WindowRecord::find(window)) record->destroy();
}

void setWindowUserData(void* window, void* data) {
  if (WindowRecord* record = WindowRecord::find(window)) record->userData = data;
}

void* getWindowUserData(void* window) {
  WindowRecord* record = WindowRecord::find(window);
  return record != nullptr ? record->userData : nullptr;
}

CViewPoint getWindowOrigin(void* window) {
  if (WindowRecord* record = WindowRecord::find(window)) {
    return record->native != nullptr ? record->native->getScreenOrigin() : record->origin;
  }
  // A host's window that holds one of this thread's native windows.
  WindowRecord* natives[kNativeWindowsPerThread];
  const size_t count = WindowRecord::nativeWindowsOfThisThread(natives, kNativeWindowsPerThread);
  CViewPoint origin;
  for (size_t i = 0; i < count; ++i) {
    if (natives[i]->native->findParentOrigin(window, origin)) return origin;
  }
  return CViewPoint();
}

bool getUpdateRect(void* window, CViewRect& rect) {
  WindowRecord* record = WindowRecord::find(window);
  if (record == nullptr || !record->pendingPaint) return false;
  rect = record->updateRect;
  return true;
}

PlatformDevice* beginPaint(void* window, CViewRect& rect) {
  WindowRecord* record = WindowRecord::find(window);
  if (record == nullptr) return nullptr;
  rect = record->pendingPaint ? record->updateRect : CViewRect();
  record->pendingPaint = false;
  record->paintingRect = rect;
  erasePaintArea(record, rect);
  raster::RasterDevice* device = raster::acquireDevice(raster::RasterDevice::Kind::window, record);
  device->setPaintLimit(rect);
  return device;
}

void endPaint(void* window, PlatformDevice* device) {
  raster::recycleDevice(rasterOf(device));
  WindowRecord* record = WindowRecord::find(window);
  if (record != nullptr && record->native != nullptr) {
    record->native->showPainted(record->paintingRect);
  }
}

void invalidateRect(void* window, const CViewRect& rect) {
  if (WindowRecord* record = WindowRecord::find(window)) record->invalidate(rect);
}

bool dispatchPendingPaint() {
  WindowRecord* natives[kNativeWindowsPerThread];
  const size_t count = WindowRecord::nativeWindowsOfThisThread(natives, kNativeWindowsPerThread);
  for (size_t i = 0; i < count; ++i) natives[i]->native->collectPaintRequests();
  WindowRecord* window = firstWindowWaitingForPaint();
  return window != nullptr && window->dispatchPaint();
}

bool serveWindow(void* window) {
  WindowRecord* record = WindowRecord::find(window);
  // A window that is gone has nothing to deliver; its frame knows it is closed.
  if (record == nullptr || record->native == nullptr) return true;
  if (!record->native->isOwnThread()) return false;
  record->native->deliverEvents();
  return true;
}

// --- Window devices -------------------------------------------------------------------------

PlatformDevice* getWindowDevice(void* window) {
  if (window == nullptr) return raster::acquireDevice(raster::RasterDevice::Kind::screen, nullptr);
  WindowRecord* record = WindowRecord::find(window);
  if (record == nullptr) return nullptr;
  return raster::acquireDevice(raster::RasterDevice::Kind::window, record);
}

void releaseWindowDevice(void* window, PlatformDevice* device) {
  raster::recycleDevice(rasterOf(device));
  WindowRecord* record = WindowRecord::find(window);
  if (record != nullptr && record->native != nullptr) record->native->showChanges();
}

// --- Text entry -----------------------------------------------------------------------------

PlatformTextEntry* createTextEntry(void* window, const TextEntryRequest& request,
                                   TextEntryListener* listener) {
  WindowRecord* record = WindowRecord::find(window);
  if (record == nullptr) return nullptr;
  if (record->entry != nullptr) record->entry->loseFocus();  // the focus moves to the new box
  auto* entry = new raster::RasterTextEntry(record, request, listener);
  record->entry = entry;
  if (record->native != nullptr) record->native->textEntryOpened();
  return entry;
}

// --- Drag and drop --------------------------------------------------------------------------

bool joinDragAndDrop() { return false; }

void leaveDragAndDrop() {}

bool registerDropTarget(void* window, DropTargetHandler* handler) {
  WindowRecord* record = WindowRecord::find(window);
  // Native windows take no drops: their window system's drag protocol is not spoken here.
  if (record == nullptr || record->native != nullptr || handler == nullptr) return false;
  record->dropHandler = handler;
  return true;
}

void revokeDropTarget(void* window) {
  if (WindowRecord* record = WindowRecord::find(window)) record->dropHandler = nullptr;
}

}  // namespace platform
}  // namespace gui
