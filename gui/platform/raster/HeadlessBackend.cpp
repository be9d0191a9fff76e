#include "gui/platform/raster/HeadlessBackend.h"

#include <algorithm>

#include "gui/platform/raster/HeadlessWindow.h"
#include "gui/platform/raster/RasterObjects.h"
#include "gui/platform/raster/RasterInput.h"
#include "gui/platform/raster/WindowRecord.h"

namespace gui {
namespace raster {

using platform::AsyncInputState;
using platform::WindowRecord;

HeadlessBackend::HeadlessBackend(platform::PlatformImage* surface) : surface(surface) {}

HeadlessBackend::~HeadlessBackend() { freeImage(surface); }

WindowRecord* HeadlessBackend::open(WindowRecord* parent, int32_t width, int32_t height,
                                    const CViewPoint& origin) {
  width = std::max(0, width);
  height = std::max(0, height);
  auto* backend = new HeadlessBackend(allocateImage(width, height, false));
  WindowRecord* record =
      WindowRecord::create(parent, width, height, origin, backend, backend->surface);
  backend->record = record;
  return record;
}

WindowRecord* HeadlessBackend::openFrameWindow(void* parent, int32_t width, int32_t height) {
  WindowRecord* parentWindow = WindowRecord::find(parent);
  if (parentWindow == nullptr || !parentWindow->backend->holdsFrameWindows()) return nullptr;
  WindowRecord* window = open(parentWindow, width, height, parentWindow->origin);
  // The object through which the test reaches the frame's window (HeadlessWindow::getChild).
  window->ownedFacade = HeadlessWindow::makeFacade(window);
  window->facade = window->ownedFacade.get();
  return window;
}

AsyncInputState HeadlessBackend::readRasterInput() {
  const InputState state = RasterInput::consumeStep();
  // The state holds physical buttons; with the setting for exchanged buttons, the physical right
  // one is the logical left.
  const bool swapped = RasterInput::getButtonsSwappedSetting();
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

bool HeadlessBackend::isOwnThread() const { return true; }

CViewPoint HeadlessBackend::getScreenOrigin() { return record->origin; }

bool HeadlessBackend::findParentOrigin(void*, CViewPoint&) { return false; }

bool HeadlessBackend::holdsFrameWindows() const { return true; }

bool HeadlessBackend::acceptsDrops() const { return true; }

void HeadlessBackend::showPainted(const CViewRect&) {}

void HeadlessBackend::showChanges() {}

// Tests and the command-line host deliver presses, keys and paints themselves.
void HeadlessBackend::deliverEvents() {}

void HeadlessBackend::collectPaintRequests() {}

AsyncInputState HeadlessBackend::readInput() { return readRasterInput(); }

CViewPoint HeadlessBackend::getCursorPosition() { return RasterInput::getState().cursor; }

uint32_t HeadlessBackend::getDoubleClickTime() { return RasterInput::getDoubleClickTimeSetting(); }

void HeadlessBackend::textEntryOpened() {}

// Screenshots draw an open entry over the surface, so a closed one leaves nothing to show again.
void HeadlessBackend::textEntryClosed(const CViewRect&) {}

void HeadlessBackend::release() { delete this; }

}  // namespace raster
}  // namespace gui
