#pragma once

#include "gui/platform/PlatformDevice.h"
#include "gui/platform/win32/Win32Handles.h"
#include "gui/platform/win32/Win32ImageHolders.h"

namespace gui {
namespace platform {
namespace win32 {

// A PlatformDevice over a GDI device context: every operation is the one GDI call it names, or
// writes what that call would write (below). How the context was obtained decides how it is given
// back (ReleaseDC, EndPaint, DeleteDC).
//
// A memory device makes its context when it is first used. When that first use is selecting an
// image, as for a draw from a bitmap, it takes the image's holder (Win32ImageHolders) instead of
// a context of its own: the device draws through the holder until it selects back the image it
// was given, or is deleted, and the holder keeps the image for the next draw.
//
// The clip rectangle is applied when something is next drawn (drawingContext): a rectangle under
// which nothing is drawn costs no GDI call.
//
// A memory device that holds a 32-bit DIB section writes single pixels, and copies blocks from
// another such device, straight into the image's memory when the block lies inside the image and
// the clip rectangle: what SetPixel and a BitBlt with SRCCOPY would write, without the calls. The
// goniometer's picture, a few dozen cells changed at each idle, is drawn that way.
class Win32Device final : public PlatformDevice {
 public:
  enum class Origin { windowDevice, paint, memory };

  Win32Device(HDC context, Origin origin, HWND window);
  // A memory device compatible with `reference` (null: the screen), made when first used.
  explicit Win32Device(HDC reference);
  // A memory device deletes a context of its own (DeleteDC); a holder stays with its image.
  ~Win32Device() override;
  Win32Device(const Win32Device&) = delete;
  Win32Device& operator=(const Win32Device&) = delete;

  // The context to copy or read from; a memory device not yet used makes its own.
  HDC context();
  // The context to draw into, its clip rectangle applied; what it draws into reads as written.
  HDC drawingContext();
  // The image selected through this device as the image's holder; null for a device with a
  // context of its own.
  HBITMAP heldImage() const { return held; }
  Origin origin() const { return from; }
  HWND window() const { return owner; }
  PAINTSTRUCT& paintStruct() { return paint; }

  PlatformPen* getCurrentPen() override;
  PlatformBrush* getCurrentBrush() override;
  PlatformFont* getCurrentFont() override;
  PlatformPen* selectPen(PlatformPen* pen) override;
  PlatformBrush* selectBrush(PlatformBrush* brush) override;
  PlatformFont* selectFont(PlatformFont* font) override;
  PlatformImage* selectImage(PlatformImage* image) override;
  void setBackgroundMode(int32_t mode) override;
  PlatformColor setBackgroundColor(PlatformColor color) override;
  PlatformColor setTextColor(PlatformColor color) override;
  void setRasterMode(int32_t mode) override;
  void selectClipRect(const CViewRect& rect) override;
  void moveTo(int32_t x, int32_t y) override;
  void lineTo(int32_t x, int32_t y) override;
  void fillRect(const CViewRect& rect, PlatformBrush* brush) override;
  void setPixel(int32_t x, int32_t y, PlatformColor color) override;
  PlatformColor getPixel(int32_t x, int32_t y) override;
  void drawText(const char* text, const CViewRect& rect, uint32_t flags) override;
  void bitBlt(int32_t dx, int32_t dy, int32_t width, int32_t height, PlatformDevice* source,
              int32_t sx, int32_t sy, uint32_t rop) override;

 private:
  PlatformImage* selectHeldImage(HBITMAP image);
  PlatformImage* selectOwnImage(HBITMAP image);
  void letGoOfHolder();
  void applyClip();
  // True when the block may be written into the image's memory: a DIB section, the block inside
  // it and inside the clip rectangle.
  bool writesDirectly(int32_t x, int32_t y, int32_t width, int32_t height) const;
  bool copyDirectly(int32_t dx, int32_t dy, int32_t width, int32_t height, Win32Device& source,
                    int32_t sx, int32_t sy);

  HDC dc;
  Origin from;
  HWND owner;
  HDC reference = nullptr;         // what a memory device's context is made compatible with
  HBITMAP held = nullptr;          // the image whose holder dc is
  HBITMAP heldOriginal = nullptr;  // what the holder held before its image
  ImagePixels pixels;              // the memory of the image selected, when it is a DIB section
  bool clipped = false;            // a clip rectangle was selected
  bool clipPending = false;        // selected, not yet given to the context
  bool clipApplied = false;        // the context has a clip region of this device's
  CViewRect selectedClip;          // the clip rectangle selected last
  PAINTSTRUCT paint = {};
};

}  // namespace win32
}  // namespace platform
}  // namespace gui
