// The images' holder devices (CreateCompatibleDC, SelectObject, DeleteDC), what is read of their
// pixels (GetObjectA of the DIB section; GdiFlush before the memory is read, when this thread has
// drawn since the last one) and the region of an image's drawn pixels (ExtCreateRegion of each
// row's runs, CombineRgn RGN_OR, OffsetRgn, ExtSelectClipRgn RGN_AND, DeleteObject).

#include "gui/platform/win32/Win32ImageHolders.h"

#include <cstring>
#include <vector>

namespace gui {
namespace platform {
namespace win32 {

thread_local bool drawingQueued = false;

namespace {

bool everyPixelOpaque(const ImagePixels& pixels) {
  for (int32_t y = 0; y < pixels.height; ++y) {
    const uint8_t* row = pixels.row(y);
    for (int32_t x = 0; x < pixels.width; ++x) {
      if (row[x * 4 + 3] != 255) return false;
    }
  }
  return true;
}

bool isEmpty(const uint8_t* pixel) {
  uint32_t value;
  std::memcpy(&value, pixel, 4);
  return value == 0;
}

int64_t countEmpty(const ImagePixels& pixels) {
  int64_t empty = 0;
  for (int32_t y = 0; y < pixels.height; ++y) {
    const uint8_t* row = pixels.row(y);
    for (int32_t x = 0; x < pixels.width; ++x) empty += isEmpty(row + x * 4) ? 1 : 0;
  }
  return empty;
}

// One rectangle, a pixel high, for each run of pixels in row `y` that are not empty.
std::vector<RECT> drawnRunsOfRow(const ImagePixels& pixels, int32_t y) {
  std::vector<RECT> runs;
  const uint8_t* row = pixels.row(y);
  int32_t x = 0;
  while (x < pixels.width) {
    if (isEmpty(row + x * 4)) {
      ++x;
      continue;
    }
    const int32_t start = x;
    while (x < pixels.width && !isEmpty(row + x * 4)) ++x;
    runs.push_back(RECT{start, y, x, y + 1});
  }
  return runs;
}

// The runs lie in one row, left to right.
HRGN regionOfRuns(const std::vector<RECT>& runs) {
  std::vector<uint8_t> data(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
  auto* region = reinterpret_cast<RGNDATA*>(data.data());
  region->rdh.dwSize = sizeof(RGNDATAHEADER);
  region->rdh.iType = RDH_RECTANGLES;
  region->rdh.nCount = DWORD(runs.size());
  region->rdh.rcBound =
      RECT{runs.front().left, runs.front().top, runs.back().right, runs.front().bottom};
  std::memcpy(region->Buffer, runs.data(), runs.size() * sizeof(RECT));
  return ExtCreateRegion(nullptr, DWORD(data.size()), region);
}

// ExtCreateRegion unites its rectangles one at a time, at a cost that grows with the square of
// their number (under Wine, 140 ms for a film strip of 3 904 rows); the rows' regions are united
// in pairs instead, level by level (5 ms for that strip).
HRGN uniteInPairs(std::vector<HRGN>& regions) {
  while (regions.size() > 1) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < regions.size(); i += 2) {
      if (i + 1 < regions.size()) {
        CombineRgn(regions[i], regions[i], regions[i + 1], RGN_OR);
        DeleteObject(regions[i + 1]);
      }
      regions[kept++] = regions[i];
    }
    regions.resize(kept);
  }
  return regions.empty() ? CreateRectRgn(0, 0, 0, 0) : regions.front();
}

// The region of the pixels that are not empty, when at least half of the image is empty: with
// fewer, the clip's rectangles would cost about what skipping the empty pixels saves. Null then,
// or when GDI makes no region.
HRGN drawnRegionOf(const ImagePixels& pixels) {
  if (countEmpty(pixels) * 2 < int64_t(pixels.width) * pixels.height) return nullptr;
  std::vector<HRGN> rows;
  for (int32_t y = 0; y < pixels.height; ++y) {
    const std::vector<RECT> runs = drawnRunsOfRow(pixels, y);
    if (runs.empty()) continue;
    rows.push_back(regionOfRuns(runs));
    if (rows.back() != nullptr) continue;
    rows.pop_back();
    for (HRGN row : rows) DeleteObject(row);
    return nullptr;
  }
  return uniteInPairs(rows);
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
  forgetSurvey(record);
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
  forgetSurvey(record);
  records.erase(found);
}

void Win32ImageHolders::pixelsWritten(HBITMAP image) {
  std::lock_guard<std::mutex> guard(lock);
  auto found = records.find(image);
  if (found != records.end()) forgetSurvey(found->second);
}

bool Win32ImageHolders::isOpaqueBlock(HBITMAP image, int32_t x, int32_t y, int32_t width,
                                      int32_t height) {
  if (width <= 0 || height <= 0 || x < 0 || y < 0) return false;
  std::lock_guard<std::mutex> guard(lock);
  const Record* record = surveyed(image);
  return record != nullptr && record->opacity == Opacity::opaque &&
         int64_t(x) + width <= record->pixels.width && int64_t(y) + height <= record->pixels.height;
}

bool Win32ImageHolders::hasDrawnRegion(HBITMAP image) {
  std::lock_guard<std::mutex> guard(lock);
  const Record* record = surveyed(image);
  return record != nullptr && record->drawn != nullptr;
}

bool Win32ImageHolders::narrowClipToDrawnPixels(HBITMAP image, HDC target, int32_t x, int32_t y) {
  std::lock_guard<std::mutex> guard(lock);
  Record* record = surveyed(image);
  if (record == nullptr || record->drawn == nullptr) return false;
  if (x != record->drawnX || y != record->drawnY) {
    OffsetRgn(record->drawn, x - record->drawnX, y - record->drawnY);
    record->drawnX = x;
    record->drawnY = y;
  }
  return ExtSelectClipRgn(target, record->drawn, RGN_AND) != ERROR;
}

Win32ImageHolders::Record* Win32ImageHolders::surveyed(HBITMAP image) {
  auto found = records.find(image);
  if (found == records.end()) return nullptr;
  Record& record = found->second;
  if (record.opacity != Opacity::unknown) return &record;
  flushDrawing();
  const ImagePixels& pixels = record.pixels;
  if (pixels.isAddressable() && everyPixelOpaque(pixels)) {
    record.opacity = Opacity::opaque;
  } else {
    record.opacity = Opacity::translucent;
    if (pixels.isAddressable()) record.drawn = drawnRegionOf(pixels);
  }
  return &record;
}

void Win32ImageHolders::forgetSurvey(Record& record) {
  record.opacity = Opacity::unknown;
  if (record.drawn != nullptr) DeleteObject(record.drawn);
  record.drawn = nullptr;
  record.drawnX = 0;
  record.drawnY = 0;
}

}  // namespace win32
}  // namespace platform
}  // namespace gui
