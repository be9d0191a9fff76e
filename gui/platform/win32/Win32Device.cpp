// The drawing device over an HDC, and how devices are obtained and given back:
// - PlatformDevice: GetCurrentObject, SelectObject, SetBkMode, SetBkColor, SetTextColor, SetROP2,
//   CreateRectRgn + SelectClipRgn + DeleteObject, MoveToEx, LineTo, FillRect, SetPixel, GetPixel,
//   DrawTextA, BitBlt;
// - getWindowDevice / releaseWindowDevice (GetDC / ReleaseDC), createCompatibleDevice /
//   deleteDevice (CreateCompatibleDC / DeleteDC when first used, or the image's holder, see
//   Win32ImageHolders.h). BeginPaint's device is made in Win32Window.cpp.

#include "gui/platform/win32/Win32Device.h"

#include <cstring>

#include "gui/platform/Platform.h"

namespace gui {
namespace platform {

namespace win32 {

HDC deviceContextOf(PlatformDevice* device) {
  return device != nullptr ? static_cast<Win32Device*>(device)->context() : nullptr;
}

HDC drawingContextOf(PlatformDevice* device) {
  return device != nullptr ? static_cast<Win32Device*>(device)->drawingContext() : nullptr;
}

Win32Device::Win32Device(HDC context, Origin origin, HWND window)
    : dc(context), from(origin), owner(window) {}

Win32Device::Win32Device(HDC reference)
    : dc(nullptr), from(Origin::memory), owner(nullptr), reference(reference) {}

Win32Device::~Win32Device() {
  if (held != nullptr) {
    letGoOfHolder();
  } else if (from == Origin::memory && dc != nullptr) {
    DeleteDC(dc);
  }
}

HDC Win32Device::context() {
  if (dc == nullptr && from == Origin::memory) dc = CreateCompatibleDC(reference);
  return dc;
}

HDC Win32Device::drawingContext() {
  HDC target = context();
  if (target == nullptr) return nullptr;
  applyClip();
  if (held != nullptr) Win32ImageHolders::instance().pixelsWritten(held);
  drawingQueued = true;
  return target;
}

void Win32Device::applyClip() {
  if (!clipPending) return;
  clipPending = false;
  const CViewRect& rect = selectedClip;
  HRGN region = CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom);
  SelectClipRgn(dc, region);
  DeleteObject(region);
  clipApplied = true;
}

// The holder is left as this device found it: no clip, and its image still selected.
void Win32Device::letGoOfHolder() {
  if (clipApplied) SelectClipRgn(dc, nullptr);
  Win32ImageHolders::instance().letGo(held);
  clipApplied = false;
  clipPending = false;
  clipped = false;
  held = nullptr;
  heldOriginal = nullptr;
  pixels = ImagePixels();
  dc = nullptr;
}

PlatformPen* Win32Device::getCurrentPen() { return toPen(GetCurrentObject(context(), OBJ_PEN)); }

PlatformBrush* Win32Device::getCurrentBrush() {
  return toBrush(GetCurrentObject(context(), OBJ_BRUSH));
}

PlatformFont* Win32Device::getCurrentFont() {
  return toFont(GetCurrentObject(context(), OBJ_FONT));
}

PlatformPen* Win32Device::selectPen(PlatformPen* pen) {
  return pen != nullptr ? toPen(SelectObject(context(), toHandle(pen))) : nullptr;
}

PlatformBrush* Win32Device::selectBrush(PlatformBrush* brush) {
  return brush != nullptr ? toBrush(SelectObject(context(), toHandle(brush))) : nullptr;
}

PlatformFont* Win32Device::selectFont(PlatformFont* font) {
  return font != nullptr ? toFont(SelectObject(context(), toHandle(font))) : nullptr;
}

// A memory device whose first use is selecting an image, or that draws through a holder, takes
// holders; any other device selects images into its own context.
PlatformImage* Win32Device::selectImage(PlatformImage* image) {
  if (image == nullptr) return nullptr;
  const bool takesHolders = from == Origin::memory && (dc == nullptr || held != nullptr);
  if (takesHolders) return selectHeldImage(toHandle(image));
  return selectOwnImage(toHandle(image));
}

// Selecting back what the holder held before lets go of the holder, its image staying there;
// another image moves the device to that image's holder.
PlatformImage* Win32Device::selectHeldImage(HBITMAP image) {
  if (held != nullptr && image == heldOriginal) {
    const HBITMAP previous = held;
    letGoOfHolder();
    return toImage(previous);
  }
  HBITMAP original = nullptr;
  ImagePixels memory;
  HDC holder = Win32ImageHolders::instance().hold(image, reference, original, memory);
  // A bitmap already selected into another device cannot be selected: SelectObject answers null.
  if (holder == nullptr) return nullptr;
  const HBITMAP previous = held != nullptr ? held : original;
  if (held != nullptr) letGoOfHolder();
  dc = holder;
  held = image;
  heldOriginal = original;
  pixels = memory;
  return toImage(previous);
}

// The image may be drawn into here: it leaves its holder first, and its opacity is read anew.
PlatformImage* Win32Device::selectOwnImage(HBITMAP image) {
  HDC target = context();
  if (target == nullptr) return nullptr;
  HGDIOBJ previous = SelectObject(target, image);
  if (previous == nullptr && Win32ImageHolders::instance().leave(image)) {
    previous = SelectObject(target, image);
  }
  if (previous == nullptr) return nullptr;
  Win32ImageHolders::instance().pixelsWritten(image);
  pixels = from == Origin::memory ? pixelsOf(image) : ImagePixels();
  return toImage(previous);
}

void Win32Device::setBackgroundMode(int32_t mode) { SetBkMode(context(), mode); }

PlatformColor Win32Device::setBackgroundColor(PlatformColor color) {
  return SetBkColor(context(), color & 0xFFFFFF);
}

PlatformColor Win32Device::setTextColor(PlatformColor color) {
  return SetTextColor(context(), color & 0xFFFFFF);
}

void Win32Device::setRasterMode(int32_t mode) { SetROP2(context(), mode); }

void Win32Device::selectClipRect(const CViewRect& rect) {
  selectedClip = rect;
  clipPending = true;
  clipped = true;
}

bool Win32Device::writesDirectly(int32_t x, int32_t y, int32_t width, int32_t height) const {
  if (!pixels.isAddressable() || width <= 0 || height <= 0 || x < 0 || y < 0 ||
      int64_t(x) + width > pixels.width || int64_t(y) + height > pixels.height) {
    return false;
  }
  // A block reaching outside the clip rectangle (or under one that is not normalised) is left to
  // GDI's own call.
  return !clipped ||
         (selectedClip.left <= x && selectedClip.top <= y &&
          int64_t(x) + width <= selectedClip.right && int64_t(y) + height <= selectedClip.bottom);
}

// Both images 32 bits per pixel: a copy moves the four bytes of every pixel, as BitBlt does. A
// copy within one image is left to BitBlt, which handles overlapping blocks.
bool Win32Device::copyDirectly(int32_t dx, int32_t dy, int32_t width, int32_t height,
                               Win32Device& source, int32_t sx, int32_t sy) {
  const ImagePixels& copied = source.pixels;
  if (!writesDirectly(dx, dy, width, height) || !copied.isAddressable() ||
      copied.bits == pixels.bits || sx < 0 || sy < 0 || int64_t(sx) + width > copied.width ||
      int64_t(sy) + height > copied.height) {
    return false;
  }
  flushDrawing();
  for (int32_t row = 0; row < height; ++row) {
    std::memcpy(pixels.row(dy + row) + intptr_t(dx) * 4, copied.row(sy + row) + intptr_t(sx) * 4,
                size_t(width) * 4);
  }
  if (held != nullptr) Win32ImageHolders::instance().pixelsWritten(held);
  return true;
}

void Win32Device::moveTo(int32_t x, int32_t y) { MoveToEx(context(), x, y, nullptr); }

void Win32Device::lineTo(int32_t x, int32_t y) { LineTo(drawingContext(), x, y); }

void Win32Device::fillRect(const CViewRect& rect, PlatformBrush* brush) {
  if (brush == nullptr || rect.isEmpty()) return;
  const RECT area = toRect(rect);
  FillRect(drawingContext(), &area, toHandle(brush));
}

// SetPixel stores the colour's blue, green and red with a zero fourth byte.
void Win32Device::setPixel(int32_t x, int32_t y, PlatformColor color) {
  if (!writesDirectly(x, y, 1, 1)) {
    SetPixel(drawingContext(), x, y, color & 0xFFFFFF);
    return;
  }
  flushDrawing();
  uint8_t* pixel = pixels.row(y) + intptr_t(x) * 4;
  pixel[0] = blueOf(color);
  pixel[1] = greenOf(color);
  pixel[2] = redOf(color);
  pixel[3] = 0;
  if (held != nullptr) Win32ImageHolders::instance().pixelsWritten(held);
}

PlatformColor Win32Device::getPixel(int32_t x, int32_t y) {
  return GetPixel(drawingContext(), x, y);
}

void Win32Device::drawText(const char* text, const CViewRect& rect, uint32_t flags) {
  if (text == nullptr) return;
  RECT area = toRect(rect);
  DrawTextA(drawingContext(), text, -1, &area, flags);
}

void Win32Device::bitBlt(int32_t dx, int32_t dy, int32_t width, int32_t height,
                         PlatformDevice* source, int32_t sx, int32_t sy, uint32_t rop) {
  if (source == nullptr || width <= 0 || height <= 0) return;
  auto& sourceDevice = *static_cast<Win32Device*>(source);
  if (rop == kSourceCopy && copyDirectly(dx, dy, width, height, sourceDevice, sx, sy)) return;
  BitBlt(drawingContext(), dx, dy, width, height, sourceDevice.context(), sx, sy, rop);
}

}  // namespace win32

using win32::Win32Device;

PlatformDevice* getWindowDevice(void* window) {
  HWND handle = win32::toWindow(window);
  if (handle != nullptr && !IsWindow(handle)) return nullptr;
  HDC context = GetDC(handle);
  if (context == nullptr) return nullptr;
  return new Win32Device(context, Win32Device::Origin::windowDevice, handle);
}

void releaseWindowDevice(void*, PlatformDevice* device) {
  if (device == nullptr) return;
  auto* win32Device = static_cast<Win32Device*>(device);
  ReleaseDC(win32Device->window(), win32Device->context());
  delete win32Device;
}

PlatformDevice* createCompatibleDevice(PlatformDevice* reference) {
  return new Win32Device(win32::deviceContextOf(reference));
}

void deleteDevice(PlatformDevice* device) { delete static_cast<Win32Device*>(device); }

}  // namespace platform
}  // namespace gui
