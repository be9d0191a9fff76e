#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "gui/platform/win32/Win32Handles.h"

namespace gui {
namespace platform {
namespace win32 {

// The memory of a 32-bit DIB section, as GDI reports it.
struct ImagePixels {
  uint8_t* bits = nullptr;  // the first row in memory; null for an image of any other kind
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;     // bytes from one row in memory to the next
  bool bottomUp = false;  // the last row in memory is the top row of the image

  bool isAddressable() const { return bits != nullptr; }
  // The pixels of row `y`, counted from the top.
  uint8_t* row(int32_t y) const { return bits + intptr_t(bottomUp ? height - 1 - y : y) * stride; }
};

// The 32-bit DIB section's memory, or nothing (bits null) for any other image.
ImagePixels pixelsOf(HBITMAP image);

// Whether this thread has drawn with GDI since its last GdiFlush: GDI may queue a thread's drawing,
// and an image's memory shows it only once flushed. Every drawing call of the layer sets it.
extern thread_local bool drawingQueued;
// GdiFlush when this thread has drawn since the last one: before an image's memory is read or
// written directly.
void flushDrawing();

// One memory device per image drawn from, kept while the image lives, and what the layer knows of
// the image's pixels. Drawing from an image needs it selected into a memory device; the image's
// holder keeps it selected from its first draw to its deletion (deleteObject frees the holder
// first), so a draw costs no device of its own. GDI selects a bitmap into one device at a time:
// an image that another device selects to draw into leaves its holder first, unless a draw is
// using the holder (then the selection fails, as it would for any device holding the image), and
// returns at its next draw.
//
// An image whose every pixel is opaque (alpha 255) gives, blended source-over at full constant
// opacity, exactly its stored pixels: it may be copied instead. An image of which at least half
// the pixels are empty (all four bytes zero) keeps the region of its other pixels: a blend with
// its own alpha leaves the destination as it is under an empty pixel, so it need not visit them.
// The pixels are read once, at the image's first blend after they were last written (drawn into,
// or handed out through imagePixelRow), and what they showed is kept until they are written again.
//
// One register for the process; the editors of several threads may draw at once, each with its
// own images.
class Win32ImageHolders {
 public:
  static Win32ImageHolders& instance();

  // The holder of `image` with the image selected, made compatible with `reference` at the first
  // request; the image a new memory device holds (given back when the holder lets go) and the
  // image's memory. Null when the image cannot be selected: another device holds it, or it is no
  // image.
  HDC hold(HBITMAP image, HDC reference, HBITMAP& original, ImagePixels& pixels);
  // One device that hold() answered no longer draws through the holder.
  void letGo(HBITMAP image);
  // The image leaves its holder, so that another device can select it; false while a device draws
  // through the holder.
  bool leave(HBITMAP image);
  // The image is about to be deleted: its holder goes, unless a device still draws through it
  // (then the image stays selected there and cannot be deleted, as with any device).
  void release(HBITMAP image);
  // The image's pixels have been or are about to be written: opacity is read again.
  void pixelsWritten(HBITMAP image);
  // True when the image is a 32-bit DIB section with alpha 255 in every pixel, and the block of
  // width x height at (x, y) lies inside it.
  bool isOpaqueBlock(HBITMAP image, int32_t x, int32_t y, int32_t width, int32_t height);
  // True when the image keeps the region of its pixels that are not empty (above).
  bool hasDrawnRegion(HBITMAP image);
  // Combines that region, the image's top-left corner at (x, y), into the clip region of `target`
  // (RGN_AND); false, the clip left as it was, when the image keeps no such region.
  bool narrowClipToDrawnPixels(HBITMAP image, HDC target, int32_t x, int32_t y);

 private:
  enum class Opacity { unknown, opaque, translucent };
  struct Record {
    HDC holder = nullptr;
    HBITMAP original = nullptr;  // what the holder held before the image
    bool selected = false;       // the image is in its holder now
    int32_t users = 0;           // devices drawing through the holder now
    ImagePixels pixels;          // read when the holder is made: a bitmap's memory stays put
    Opacity opacity = Opacity::unknown;
    HRGN drawn = nullptr;  // the pixels that are not empty, when worth keeping
    int32_t drawnX = 0;    // where the region has the image's top-left corner now
    int32_t drawnY = 0;
  };

  // The record of a held image, its pixels read; null for an image drawn from no holder. Called
  // with the lock held.
  Record* surveyed(HBITMAP image);
  static void forgetSurvey(Record& record);

  std::mutex lock;
  std::unordered_map<HBITMAP, Record> records;
};

}  // namespace win32
}  // namespace platform
}  // namespace gui
