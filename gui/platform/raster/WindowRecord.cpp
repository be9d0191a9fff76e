/*
 * Keeps every window record in one process-wide registry guarded by a mutex. The all list owns
 * each record for the rest of the process; the live list holds those not yet destroyed, in
 * creation order, and is what lookups, thread filters and the paint search walk. Destroying a
 * window takes it out of live and its parent's children but leaves it owned, so stale handles find
 * nothing. Paint requests gather in updateRect through invalidate and leave through dispatchPaint.
 */
#include "gui/platform/raster/WindowRecord.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "gui/platform/Platform.h"
#include "gui/platform/raster/HeadlessWindow.h"
#include "gui/platform/raster/WindowBackend.h"
#include "gui/platform/raster/RasterImage.h"
#include "gui/platform/raster/RasterObjects.h"
#include "gui/platform/raster/RasterTextEntry.h"

namespace gui {
namespace platform {

namespace {

// The class background (COLOR_BTNFACE) that the default erase paints.
constexpr PlatformColor kButtonFace = 0xF0F0F0;

struct Registry {
  std::mutex mutex;
  std::vector<std::unique_ptr<WindowRecord>> all;
  std::vector<WindowRecord*> live;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

void fillSurface(PlatformImage* surface, const CViewRect& rect, PlatformColor color) {
  if (surface == nullptr) return;
  const CViewRect area = rect.intersect(CViewRect(0, 0, surface->width, surface->height));
  const uint32_t value = raster::opaquePixel(color);
  for (int32_t y = area.top; y < area.bottom; ++y) {
    for (int32_t x = area.left; x < area.right; ++x)
      std::memcpy(surface->row(y) + x * 4, &value, 4);
  }
}

// A bounding box, not an exact region: {0,0,10,10} and {20,20,30,30} give {0,0,30,30}, so the gap
// between them is repainted too.
CViewRect unionOf(const CViewRect& a, const CViewRect& b) {
  return CViewRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                   std::max(a.bottom, b.bottom));
}

}  // namespace

void erasePaintArea(WindowRecord* window, const CViewRect& rect) {
  fillSurface(window->surface, rect, kButtonFace);
}

namespace {

// Makes the record known: from here on its handle finds it. Everything a reader on another
// thread may look at (the backend, the parent) is set before.
WindowRecord* publish(std::unique_ptr<WindowRecord> record) {
  WindowRecord* window = record.get();
  Registry& instance = registry();
  std::lock_guard<std::mutex> lock(instance.mutex);
  instance.all.push_back(std::move(record));
  instance.live.push_back(window);
  // The parent's children list changes only under the registry mutex, as in destroy.
  if (window->parent != nullptr) window->parent->children.push_back(window);
  return window;
}

}  // namespace

WindowRecord* WindowRecord::create(WindowRecord* parent, int32_t width, int32_t height,
                                   const CViewPoint& origin, WindowBackend* backend,
                                   PlatformImage* surface) {
  auto record = std::make_unique<WindowRecord>();
  record->parent = parent;
  record->width = width;
  record->height = height;
  record->origin = origin;
  record->backend = backend;
  record->surface = surface;
  fillSurface(record->surface, CViewRect(0, 0, record->width, record->height), kButtonFace);
  return publish(std::move(record));
}

bool WindowRecord::servesCallingThread() const {
  return backend != nullptr && backend->isOwnThread();
}

WindowRecord* WindowRecord::find(void* handle) {
  if (handle == nullptr) return nullptr;
  Registry& instance = registry();
  std::lock_guard<std::mutex> lock(instance.mutex);
  // Only live records match, so a destroyed record's handle yields null although the record is
  // still owned.
  for (WindowRecord* window : instance.live) {
    if (window == handle) return window;
  }
  return nullptr;
}

std::vector<WindowRecord*> WindowRecord::liveWindows() {
  Registry& instance = registry();
  std::lock_guard<std::mutex> lock(instance.mutex);
  // A copy, so callers walk it without holding the lock.
  return instance.live;
}

size_t WindowRecord::windowsOfThisThread(WindowRecord** windows, size_t capacity) {
  Registry& instance = registry();
  std::lock_guard<std::mutex> lock(instance.mutex);
  size_t count = 0;
  for (WindowRecord* window : instance.live) {
    if (count == capacity) break;
    if (window->servesCallingThread()) windows[count++] = window;
  }
  return count;
}

WindowRecord* firstWindowWaitingForPaint() {
  Registry& instance = registry();
  std::lock_guard<std::mutex> lock(instance.mutex);
  for (WindowRecord* window : instance.live) {
    if (window->servesCallingThread() && window->pendingPaint) return window;
  }
  return nullptr;
}

bool WindowRecord::send(WindowMessage& message) {
  // False here makes callers fall back on the default processing.
  if (procedure == nullptr || !alive) return false;
  return procedure(handle(), message);
}

void WindowRecord::press(const CViewPoint& where) {
  if (!alive) return;
  // The entry is read into a local because loseFocus reaches the listener, which may destroy the
  // box; the press still goes on to the procedure.
  if (raster::RasterTextEntry* open = entry) {
    if (open->contains(where)) {
      open->handlePress(where);
      return;
    }
    open->loseFocus();
  }
  WindowMessage message;
  message.kind = WindowMessageKind::mouseDown;
  message.where = where;
  send(message);
}

bool WindowRecord::key(const KeyEvent& key) {
  // Every key reaches an open box and counts as taken, even one it ignores.
  if (!alive || entry == nullptr) return false;
  entry->handleKey(key);
  return true;
}

void WindowRecord::destroy() {
  if (!alive) return;
  WindowMessage message;
  message.kind = WindowMessageKind::destroy;
  // Sent while the record is still alive, so the procedure can still use it.
  send(message);
  // A copy, since each child's destroy erases itself from this list.
  for (WindowRecord* child : std::vector<WindowRecord*>(children)) child->destroy();
  if (entry != nullptr) entry->windowGone();
  alive = false;
  pendingPaint = false;
  dropHandler = nullptr;
  surface = nullptr;
  {
    Registry& instance = registry();
    std::lock_guard<std::mutex> lock(instance.mutex);
    instance.live.erase(std::remove(instance.live.begin(), instance.live.end(), this),
                        instance.live.end());
    if (parent != nullptr) {
      auto& siblings = parent->children;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
  }
  // The backend frees the surface it owns, and its window and connection.
  WindowBackend* shownBy = backend;
  // Nulled before release so nothing reaches the backend afterwards.
  backend = nullptr;
  shownBy->release();
}

void WindowRecord::invalidate(const CViewRect& rect) {
  if (!alive) return;
  // An empty result after clipping leaves any waiting paint unchanged.
  const CViewRect area = rect.normalized().intersect(CViewRect(0, 0, width, height));
  if (area.isEmpty()) return;
  updateRect = pendingPaint ? unionOf(updateRect, area) : area;
  pendingPaint = true;
}

bool WindowRecord::dispatchPaint() {
  if (!alive || !pendingPaint) return false;
  ++paintCount;
  WindowMessage message;
  message.kind = WindowMessageKind::paint;
  // The procedure may destroy the window or validate the region, so the default erase runs only if
  // both still hold after a false answer.
  if (!send(message) && alive && pendingPaint) {
    // The default processing: erase and validate.
    CViewRect rect;
    PlatformDevice* device = beginPaint(handle(), rect);
    endPaint(handle(), device);
  }
  return true;
}

}  // namespace platform
}  // namespace gui
