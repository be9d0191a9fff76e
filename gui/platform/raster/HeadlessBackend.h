#pragma once

#include "gui/platform/raster/WindowBackend.h"

namespace gui {
namespace raster {

// The window backend of a window that exists in memory only. Its input is the process-wide raster
// input state (RasterInput) that tests and HeadlessWindow set; it shows nothing, has no events of
// its own to deliver, and takes frame windows as children and drops from its test.
class HeadlessBackend final : public platform::WindowBackend {
 public:
  // A new live record of a headless window of width x height at `origin`, a child of `parent`
  // (null: a top-level window, which stands for a host's window).
  static platform::WindowRecord* open(platform::WindowRecord* parent, int32_t width,
                                      int32_t height, const CViewPoint& origin);
  // The frame's window as a child of a headless window: null for any other parent.
  static platform::WindowRecord* openFrameWindow(void* parent, int32_t width, int32_t height);
  // The raster input state as a poll reads it: one scripted step on, buttons as logical ones.
  static platform::AsyncInputState readRasterInput();

  bool isOwnThread() const override;
  CViewPoint getScreenOrigin() override;
  bool findParentOrigin(void* window, CViewPoint& origin) override;
  bool holdsFrameWindows() const override;
  bool acceptsDrops() const override;
  void showPainted(const CViewRect& rect) override;
  void showChanges() override;
  void deliverEvents() override;
  void collectPaintRequests() override;
  platform::AsyncInputState readInput() override;
  CViewPoint getCursorPosition() override;
  uint32_t getDoubleClickTime() override;
  void textEntryOpened() override;
  void textEntryClosed(const CViewRect& rect) override;
  void release() override;

 private:
  explicit HeadlessBackend(platform::PlatformImage* surface);
  ~HeadlessBackend() override;

  platform::PlatformImage* surface;
  platform::WindowRecord* record = nullptr;
};

}  // namespace raster
}  // namespace gui
