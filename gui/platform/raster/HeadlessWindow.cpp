/*
 * Gives tests and the command-line host one object per headless window, either owning a new
 * top-level window or wrapping a frame window's record without owning it. Each call forwards to
 * the shared WindowRecord, so paints, presses, wheel turns, keys and drops reach the frame's
 * window procedure, entry and drop handler just as native events would. Input calls first set the
 * process-wide RasterInput state so that a control polling during its drag loop sees the same
 * cursor and buttons. Screenshots copy the surface and draw any open text entry on top.
 */
#include "gui/platform/raster/HeadlessWindow.h"

#include "gui/platform/Platform.h"
#include "gui/platform/raster/HeadlessBackend.h"
#include "gui/platform/raster/WindowBackend.h"
#include "gui/platform/raster/PngWriter.h"
#include "gui/platform/raster/RasterInput.h"
#include "gui/platform/raster/RasterTextEntry.h"
#include "gui/platform/raster/WindowRecord.h"

namespace gui {
namespace raster {

using platform::WindowMessage;
using platform::WindowMessageKind;
using platform::WindowRecord;

// Opens a parentless record and registers itself as its facade, so fromHandle on the record's
// handle answers this object.
HeadlessWindow::HeadlessWindow(int32_t width, int32_t height, const CViewPoint& screenOrigin)
    : record(HeadlessBackend::open(nullptr, width, height, screenOrigin)), ownsRecord(true) {
  record->facade = this;
}

// Non-owning: the record keeps this facade in ownedFacade and outlives nothing it does not own.
HeadlessWindow::HeadlessWindow(WindowRecord* record) : record(record), ownsRecord(false) {}

std::unique_ptr<HeadlessWindow> HeadlessWindow::makeFacade(WindowRecord* record) {
  return std::unique_ptr<HeadlessWindow>(new HeadlessWindow(record));
}

// A facade made by makeFacade leaves its record alone; clearing facade keeps fromHandle from
// answering a destroyed object.
HeadlessWindow::~HeadlessWindow() {
  if (!ownsRecord) return;
  record->destroy();
  record->facade = nullptr;
}

void* HeadlessWindow::handle() const { return record->handle(); }

HeadlessWindow* HeadlessWindow::fromHandle(void* handle) {
  WindowRecord* window = WindowRecord::find(handle);
  return window != nullptr ? window->facade : nullptr;
}

// Walks the children from the newest back, so the most recently opened live child wins; null when
// every child is gone.
HeadlessWindow* HeadlessWindow::getChild() const {
  for (auto it = record->children.rbegin(); it != record->children.rend(); ++it) {
    if ((*it)->alive) return (*it)->facade;
  }
  return nullptr;
}

bool HeadlessWindow::isAlive() const { return record->alive; }

int32_t HeadlessWindow::getWidth() const { return record->width; }

int32_t HeadlessWindow::getHeight() const { return record->height; }

CViewPoint HeadlessWindow::getScreenOrigin() const { return record->origin; }

CViewPoint HeadlessWindow::clientToScreen(const CViewPoint& where) const {
  return where.offsetBy(record->origin.x, record->origin.y);
}

void HeadlessWindow::invalidate(const CViewRect& rect) { record->invalidate(rect); }

// A destroyed window reports no paint even if its flag is still set.
bool HeadlessWindow::hasPendingPaint() const { return record->alive && record->pendingPaint; }

CViewRect HeadlessWindow::getUpdateRect() const {
  return hasPendingPaint() ? record->updateRect : CViewRect();
}

bool HeadlessWindow::dispatchPaint() { return record->dispatchPaint(); }

// Invalidating before dispatching makes the paint happen now, with `rect` merged into any waiting
// update.
void HeadlessWindow::paint(const CViewRect& rect) {
  invalidate(rect);
  dispatchPaint();
}

int32_t HeadlessWindow::getPaintCount() const { return record->paintCount; }

// Setting the input window and state before the press lets a poll inside the press handler read
// this cursor and these buttons.
void HeadlessWindow::press(const CViewPoint& where, MouseButtonState buttons) {
  if (!record->alive) return;
  platform::setInputWindow(record);
  RasterInput::setState({clientToScreen(where), buttons});
  record->press(where);
}

// The whole path becomes a queued script in screen coordinates; each readRasterInput then consumes
// one step. With three steps the press uses the first, and the drag loop's polls read the steps in
// turn.
void HeadlessWindow::drag(const std::vector<InputStep>& path) {
  if (path.empty()) return;
  std::vector<InputState> script;
  script.reserve(path.size());
  for (const InputStep& step : path) script.push_back({clientToScreen(step.where), step.buttons});
  RasterInput::queue(script);
  press(path.front().where, path.front().buttons);
}

// True only when the procedure left the wheel unconsumed; the parent's counter then records the
// default forwarding.
bool HeadlessWindow::wheel(const CViewPoint& where, int32_t delta) {
  if (!record->alive) return false;
  const CViewPoint screen = clientToScreen(where);
  platform::setInputWindow(record);
  RasterInput::setCursor(screen);
  WindowMessage message;
  message.kind = WindowMessageKind::mouseWheel;
  message.where = screen;
  message.wheelDelta = delta;
  if (record->send(message)) return false;
  // The default processing hands the wheel to the parent window.
  if (record->parent != nullptr) ++record->parent->forwardedWheel;
  return true;
}

// 1 when the record consumed the key, -1 otherwise.
int32_t HeadlessWindow::keyDown(const KeyEvent& key) { return record->key(key) ? 1 : -1; }

// A key release counts as consumed only while a text entry is open.
int32_t HeadlessWindow::keyUp(const KeyEvent&) {
  return record->alive && record->entry != nullptr ? 1 : -1;
}

// Each character goes in as a key down with every other field zero.
void HeadlessWindow::typeText(const char* text) {
  if (text == nullptr) return;
  for (const char* c = text; *c != '\0'; ++c) {
    KeyEvent key{};
    key.character = static_cast<unsigned char>(*c);
    keyDown(key);
  }
}

uint32_t HeadlessWindow::dragEnter(platform::DragData* data) {
  return record->dropHandler != nullptr ? record->dropHandler->dragEnter(data)
                                        : platform::kDropEffectNone;
}

uint32_t HeadlessWindow::dragOver() {
  return record->dropHandler != nullptr ? record->dropHandler->dragOver(platform::kDropEffectNone)
                                        : platform::kDropEffectNone;
}

void HeadlessWindow::dragLeave() {
  if (record->dropHandler != nullptr) record->dropHandler->dragLeave();
}

uint32_t HeadlessWindow::drop(platform::DragData* data) {
  return record->dropHandler != nullptr ? record->dropHandler->drop(data, platform::kDropEffectMove)
                                        : platform::kDropEffectNone;
}

bool HeadlessWindow::isDropTargetRegistered() const { return record->dropHandler != nullptr; }

// The entry is drawn onto the copy only, so the surface itself never shows it.
RasterImageCopy HeadlessWindow::screenshot() const {
  if (record->surface == nullptr) return RasterImageCopy();
  RasterImageCopy copy(*record->surface);
  if (record->entry != nullptr) {
    record->entry->render(copy.image());
  }
  return copy;
}

bool HeadlessWindow::savePng(const char* path) const {
  return writePng(path, screenshot().image());
}

// Pixels under an open entry need a full screenshot; all others are read directly from the
// surface.
platform::PlatformColor HeadlessWindow::screenColorAt(int32_t x, int32_t y) const {
  if (record->entry != nullptr && record->entry->contains(CViewPoint(x, y))) {
    return screenshot().colorAt(x, y);
  }
  return record->surface != nullptr ? record->surface->colorAt(x, y) : platform::kInvalidColor;
}

platform::PlatformTextEntry* HeadlessWindow::getTextEntry() const { return record->entry; }

void HeadlessWindow::destroy() { record->destroy(); }

int32_t HeadlessWindow::getForwardedWheelCount() const { return record->forwardedWheel; }

}  // namespace raster
}  // namespace gui
