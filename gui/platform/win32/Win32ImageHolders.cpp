// The images' holder devices (CreateCompatibleDC, SelectObject, DeleteDC) and what is read of
// their pixels (GetObjectA of the DIB section; GdiFlush before the memory is read, when this
// thread has drawn since the last one).

#include "gui/platform/win32/Win32ImageHolders.h"

namespace gui {
namespace platform {
namespace win32 {

thread_local bool drawingQueued = false;

namespace {

bool everyPixelOpaque(const ImagePixels& pixels) {
  for (int32_t y = 0; y < pixels.height; ++y) {
    const uint8_t* row = pixels.bits + intptr_t(y) * pixels.stride;
    for (int32_t x = 0; x < pixels.width; ++x) {
      if (row[x * 4 + 3] != 255) return false;
    }
  }
  return true;
}

}  // namespace

void flushDrawing() {
  if (!drawingQueued) return;
  GdiFlush();
  drawingQueued = false;
}

ImagePixels pixelsOf(HBITMAP image) {
  ImagePixels pixels;
  DIBSECTION section{};
  if (image == nullptr || GetObjectA(image, sizeof(section), &section) != int(sizeof(section))) {
    return pixels;
  }
  const BITMAP& bitmap = section.dsBm;
  if (bitmap.bmBits == nullptr || bitmap.bmBitsPixel != 32) return pixels;
  pixels.bits = static_cast<uint8_t*>(bitmap.bmBits);
  pixels.width = bitmap.bmWidth;
  pixels.height = bitmap.bmHeight < 0 ? -bitmap.bmHeight : bitmap.bmHeight;
  pixels.stride = bitmap.bmWidthBytes;
  pixels.bottomUp = section.dsBmih.biHeight > 0;
  return pixels;
}

Win32ImageHolders& Win32ImageHolders::instance() {
  static Win32ImageHolders holders;
  return holders;
}

HDC Win32ImageHolders::hold(HBITMAP image, HDC reference, HBITMAP& original, ImagePixels& pixels) {
  if (image == nullptr) return nullptr;
  std::lock_guard<std::mutex> guard(lock);
  Record& record = records[image];
  if (record.holder == nullptr) {
    record.holder = CreateCompatibleDC(reference);
    if (record.holder == nullptr) {
      records.erase(image);
      return nullptr;
    }
    record.pixels = pixelsOf(image);
  }
  if (!record.selected) {
    HGDIOBJ previous = SelectObject(record.holder, image);
    if (previous == nullptr) return nullptr;  // selected into another device
    if (record.original == nullptr) record.original = static_cast<HBITMAP>(previous);
    record.selected = true;
  }
  original = record.original;
  pixels = record.pixels;
  ++record.users;
  return record.holder;
}

void Win32ImageHolders::letGo(HBITMAP image) {
  std::lock_guard<std::mutex> guard(lock);
  auto found = records.find(image);
  if (found != records.end() && found->second.users > 0) --found->second.users;
}

bool Win32ImageHolders::leave(HBITMAP image) {
  std::lock_guard<std::mutex> guard(lock);
  auto found = records.find(image);
  if (found == records.end()) return true;
  Record& record = found->second;
  if (record.users > 0) return false;
  if (record.selected) SelectObject(record.holder, record.original);
  record.selected = false;
  record.opacity = Opacity::unknown;
  return true;
}

void Win32ImageHolders::release(HBITMAP image) {
  std::lock_guard<std::mutex> guard(lock);
  auto found = records.find(image);
  if (found == records.end()) return;
  Record& record = found->second;
  if (record.users > 0) return;
  if (record.selected) SelectObject(record.holder, record.original);
  if (record.holder != nullptr) DeleteDC(record.holder);
  records.erase(found);
}

void Win32ImageHolders::pixelsWritten(HBITMAP image) {
  std::lock_guard<std::mutex> guard(lock);
  auto found = records.find(image);
  if (found != records.end()) found->second.opacity = Opacity::unknown;
}

bool Win32ImageHolders::isOpaqueBlock(HBITMAP image, int32_t x, int32_t y, int32_t width,
                                      int32_t height) {
  if (width <= 0 || height <= 0 || x < 0 || y < 0) return false;
  std::lock_guard<std::mutex> guard(lock);
  auto found = records.find(image);
  if (found == records.end()) return false;
  Record& record = found->second;
  if (record.opacity == Opacity::unknown) {
    flushDrawing();
    const ImagePixels& pixels = record.pixels;
    record.opacity =
        pixels.isAddressable() && everyPixelOpaque(pixels) ? Opacity::opaque : Opacity::translucent;
  }
  return record.opacity == Opacity::opaque && int64_t(x) + width <= record.pixels.width &&
         int64_t(y) + height <= record.pixels.height;
}

}  // namespace win32
}  // namespace platform
}  // namespace gui
