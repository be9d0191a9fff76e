// The raster backend's window operations, over its window records and their backends
// (WindowBackend.h):
// - time: getTickCount, sleepMilliseconds (RasterClock);
// - input: readAsyncInput, getCursorPosition, getDoubleClickTime, answered by the backend of the
//   window that took the last press (setInputWindow), or by the headless input state;
// - a frame's hold on the system: acquireFrameSystem / releaseFrameSystem hold nothing;
// - windows: openFrameWindow (from the backends, openFrameWindowInBackends), closeFrameWindow,
//   setWindowUserData / getWindowUserData, getWindowOrigin;
// - painting: getUpdateRect, beginPaint / endPaint, invalidateRect, dispatchPendingPaint,
//   serveWindow;
// - window devices: getWindowDevice / releaseWindowDevice;
// - text entries (RasterTextEntry) and drop targets; there is no drag and drop system to join.

#include "gui/platform/Platform.h"
#include "gui/platform/raster/HeadlessBackend.h"
#include "gui/platform/raster/RasterClock.h"
#include "gui/platform/raster/RasterDevice.h"
#include "gui/platform/raster/RasterInput.h"
#include "gui/platform/raster/RasterTextEntry.h"
#include "gui/platform/raster/WindowBackend.h"
#include "gui/platform/raster/WindowRecord.h"

namespace gui {
namespace platform {

namespace {

raster::RasterDevice* rasterOf(PlatformDevice* device) {
  return static_cast<raster::RasterDevice*>(device);
}

// The window whose input came last on this thread (see setInputWindow). Kept as a handle: the
// window may be gone by the time it is asked, and then the headless input state answers.
thread_local WindowRecord* inputWindow = nullptr;

WindowBackend* inputBackend() {
  WindowRecord* record = WindowRecord::find(inputWindow);
  return record != nullptr ? record->backend : nullptr;
}

// Windows of the calling thread looked at by one call; more than this on one thread take their
// exposures at their own next idle instead.
constexpr size_t kWindowsPerThread = 64;

CViewRect clientArea(const WindowRecord* record) {
  return CViewRect(0, 0, record->width, record->height);
}

}  // namespace

void setInputWindow(WindowRecord* window) { inputWindow = window; }

// --- Time -----------------------------------------------------------------------------------

uint32_t getTickCount() { return raster::RasterClock::now(); }

void sleepMilliseconds(uint32_t milliseconds) { raster::RasterClock::sleep(milliseconds); }

// --- Input ----------------------------------------------------------------------------------

AsyncInputState readAsyncInput() {
  if (WindowBackend* backend = inputBackend()) return backend->readInput();
  return raster::HeadlessBackend::readRasterInput();
}

CViewPoint getCursorPosition() {
  if (WindowBackend* backend = inputBackend()) return backend->getCursorPosition();
  return raster::RasterInput::getState().cursor;
}

uint32_t getDoubleClickTime() {
  if (WindowBackend* backend = inputBackend()) return backend->getDoubleClickTime();
  return raster::RasterInput::getDoubleClickTimeSetting();
}

// --- Windows --------------------------------------------------------------------------------

// --- A frame's hold on the system -----------------------------------------------------------

FrameSystem* acquireFrameSystem() { return nullptr; }

void releaseFrameSystem(FrameSystem*) {}

// --- Windows --------------------------------------------------------------------------------

void* openFrameWindow(void* parent, int32_t width, int32_t height, WindowProcedure procedure) {
  if (parent == nullptr || procedure == nullptr) return nullptr;
  WindowRecord* window = openFrameWindowInBackends(parent, width, height);
  if (window == nullptr) return nullptr;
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
  if (WindowRecord* record = WindowRecord::find(window)) return record->backend->getScreenOrigin();
  // A host's window that holds one of this thread's windows.
  WindowRecord* windows[kWindowsPerThread];
  const size_t count = WindowRecord::windowsOfThisThread(windows, kWindowsPerThread);
  CViewPoint origin;
  for (size_t i = 0; i < count; ++i) {
    if (windows[i]->backend->findParentOrigin(window, origin)) return origin;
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
  if (WindowRecord* record = WindowRecord::find(window)) {
    record->backend->showPainted(record->paintingRect);
  }
}

void invalidateRect(void* window, const CViewRect& rect) {
  if (WindowRecord* record = WindowRecord::find(window)) record->invalidate(rect);
}

bool dispatchPendingPaint() {
  WindowRecord* windows[kWindowsPerThread];
  const size_t count = WindowRecord::windowsOfThisThread(windows, kWindowsPerThread);
  for (size_t i = 0; i < count; ++i) windows[i]->backend->collectPaintRequests();
  WindowRecord* window = firstWindowWaitingForPaint();
  return window != nullptr && window->dispatchPaint();
}

bool serveWindow(void* window) {
  WindowRecord* record = WindowRecord::find(window);
  // A window that is gone has nothing to deliver; its frame knows it is closed.
  if (record == nullptr) return true;
  if (!record->backend->isOwnThread()) return false;
  record->backend->deliverEvents();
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
  if (WindowRecord* record = WindowRecord::find(window)) record->backend->showChanges();
}

// --- Text entry -----------------------------------------------------------------------------

PlatformTextEntry* createTextEntry(void* window, const TextEntryRequest& request,
                                   TextEntryListener* listener) {
  WindowRecord* record = WindowRecord::find(window);
  if (record == nullptr) return nullptr;
  if (record->entry != nullptr) record->entry->loseFocus();  // the focus moves to the new box
  auto* entry = new raster::RasterTextEntry(record, request, listener);
  record->entry = entry;
  record->backend->textEntryOpened();
  return entry;
}

// --- Drag and drop --------------------------------------------------------------------------

bool joinDragAndDrop() { return false; }

void leaveDragAndDrop() {}

bool registerDropTarget(void* window, DropTargetHandler* handler) {
  WindowRecord* record = WindowRecord::find(window);
  if (record == nullptr || !record->backend->acceptsDrops() || handler == nullptr) return false;
  record->dropHandler = handler;
  return true;
}

void revokeDropTarget(void* window) {
  if (WindowRecord* record = WindowRecord::find(window)) record->dropHandler = nullptr;
}

}  // namespace platform
}  // namespace gui
