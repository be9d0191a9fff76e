// What a frame holds of the system on Win32, and the blending it holds msimg32.dll for:
// - acquireFrameSystem / releaseFrameSystem: OleInitialize / OleUninitialize (through
//   joinDragAndDrop, paired only when it succeeded), then LoadLibraryA / FreeLibrary of
//   "msimg32.dll" with GetProcAddress of AlphaBlend and TransparentBlt and GetVersionExA;
// - alphaBlend (AlphaBlend; on Windows 98 from a plain copy of the block, CreateCompatibleBitmap
//   + BitBlt), transparentBlit (TransparentBlt on the NT family only). An opaque image blended
//   source-over at full constant opacity is copied with BitBlt instead: every pixel has alpha
//   255, so the blend gives exactly the stored pixels. An image blended with its own alpha is
//   blended through a clip region narrowed to its pixels that are not empty (GetClipRgn, then
//   SelectClipRgn back), where the image keeps one (Win32ImageHolders.h).
// Bitmaps may be drawn before any frame exists or after every frame has gone, so the first blend
// loads the library once more for the rest of the process: the entry points never dangle.

#include "gui/platform/win32/Win32FrameSystem.h"

#include "gui/platform/Platform.h"
#include "gui/platform/win32/Win32Device.h"
#include "gui/platform/win32/Win32Handles.h"
#include "gui/platform/win32/Win32ImageHolders.h"

namespace gui {
namespace platform {

namespace {

using AlphaBlendFunction = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int,
                                         BLENDFUNCTION);
using TransparentBltFunction = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int,
                                             UINT);

// The entry points and the version record, as the last frame (or the first blend) found them.
struct BlendingLibrary {
  AlphaBlendFunction alphaBlend = nullptr;
  TransparentBltFunction transparentBlt = nullptr;
  bool windows98 = false;
};

BlendingLibrary& blending() {
  static BlendingLibrary library;
  return library;
}

template <typename Function>
Function procedureOf(HMODULE library, const char* name) {
  if (library == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// AlphaBlend always; the version record; TransparentBlt only where the version query succeeds
// with a platform id above 1 (the NT family).
void readEntryPoints(HMODULE library) {
  BlendingLibrary& found = blending();
  found.alphaBlend = nullptr;
  found.transparentBlt = nullptr;
  if (library == nullptr) return;
  found.alphaBlend = procedureOf<AlphaBlendFunction>(library, "AlphaBlend");
  OSVERSIONINFOEXA version{};
  static_assert(sizeof(version) == 156, "the version record the system fills");
  version.dwOSVersionInfoSize = sizeof(version);
  if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&version))) return;
  found.windows98 =
      version.dwMajorVersion == 4 && version.dwMinorVersion == 10 && version.dwPlatformId == 1;
  if (version.dwPlatformId > 1) {
    found.transparentBlt = procedureOf<TransparentBltFunction>(library, "TransparentBlt");
  }
}

const BlendingLibrary& blendingForDrawing() {
  if (blending().alphaBlend == nullptr) {
    static const HMODULE processLibrary = LoadLibraryA("msimg32.dll");
    readEntryPoints(processLibrary);
  }
  return blending();
}

BLENDFUNCTION blendFunctionOf(BlendFunction blend) {
  return BLENDFUNCTION{blend.operation, blend.flags, blend.constantAlpha, blend.alphaFormat};
}

// A block whose blend gives the source's stored pixels: source-over at full constant opacity with
// the source's own alpha, from an opaque image, the block inside it (a blend refuses a block
// that leaves its source, where a copy would draw the part inside).
bool blendIsCopy(PlatformDevice* source, int32_t x, int32_t y, int32_t width, int32_t height,
                 BlendFunction blend) {
  if (blend.operation != 0 || blend.flags != 0 || blend.constantAlpha != 255 ||
      blend.alphaFormat != kSourceAlpha) {
    return false;
  }
  const HBITMAP image = static_cast<win32::Win32Device*>(source)->heldImage();
  return image != nullptr &&
         win32::Win32ImageHolders::instance().isOpaqueBlock(image, x, y, width, height);
}

// Where a block drawn at (x, y) from (sourceX, sourceY) puts the image's top-left corner, on one
// axis; false for a corner beyond 2^29 either way, far outside any device, where the blend is
// left unnarrowed (and the distance between two corners fits an int).
bool imageOrigin(int32_t x, int32_t sourceX, int32_t& origin) {
  const int64_t position = int64_t(x) - sourceX;
  if (position < -(int64_t(1) << 29) || position > (int64_t(1) << 29)) return false;
  origin = int32_t(position);
  return true;
}

// Source-over with the source's own alpha, at any constant opacity, leaves the destination as it
// is under a source pixel whose four bytes are zero. `draw` runs with the clip region of `target`
// narrowed to the image's other pixels, where the image keeps their region, so that GDI blends
// only those; `target` then gets back the clip region it had.
template <typename Draw>
bool drawWithinDrawnPixels(HDC target, HBITMAP image, int32_t imageX, int32_t imageY, Draw draw) {
  win32::Win32ImageHolders& holders = win32::Win32ImageHolders::instance();
  if (target == nullptr || image == nullptr || !holders.hasDrawnRegion(image)) return draw();
  HRGN saved = CreateRectRgn(0, 0, 0, 0);
  const int hadClip = saved != nullptr ? GetClipRgn(target, saved) : -1;
  const bool narrowed =
      hadClip >= 0 && holders.narrowClipToDrawnPixels(image, target, imageX, imageY);
  const bool drawn = draw();
  if (narrowed) SelectClipRgn(target, hadClip == 1 ? saved : nullptr);
  if (saved != nullptr) DeleteObject(saved);
  return drawn;
}

// The image a blend may narrow its clip to: one blended with its own alpha, source-over, from its
// holder.
HBITMAP imageToNarrowTo(PlatformDevice* source, BlendFunction blend) {
  if (source == nullptr || blend.operation != 0 || blend.alphaFormat != kSourceAlpha) {
    return nullptr;
  }
  return static_cast<win32::Win32Device*>(source)->heldImage();
}

struct FrameHold {
  bool joinedDragAndDrop = false;
  HMODULE library = nullptr;
};

}  // namespace

namespace win32 {

bool alphaBlendFromCopy(PlatformDevice* target, int32_t x, int32_t y, int32_t width, int32_t height,
                        PlatformDevice* source, int32_t sourceX, int32_t sourceY,
                        BlendFunction blend) {
  const BlendingLibrary& library = blendingForDrawing();
  if (library.alphaBlend == nullptr) return false;
  HDC targetContext = drawingContextOf(target);
  HBITMAP copy = CreateCompatibleBitmap(targetContext, width, height);
  if (copy == nullptr) return false;
  bool blended = false;
  if (HDC copyContext = CreateCompatibleDC(targetContext)) {
    HGDIOBJ previous = SelectObject(copyContext, copy);
    if (previous != nullptr) {
      BitBlt(copyContext, 0, 0, width, height, deviceContextOf(source), sourceX, sourceY, SRCCOPY);
      blended = library.alphaBlend(targetContext, x, y, width, height, copyContext, 0, 0, width,
                                   height, blendFunctionOf(blend)) != FALSE;
      SelectObject(copyContext, previous);
    }
    DeleteDC(copyContext);
  }
  DeleteObject(copy);
  return blended;
}

}  // namespace win32

// --- A frame's hold on the system -----------------------------------------------------------

FrameSystem* acquireFrameSystem() {
  auto* hold = new FrameHold();
  hold->joinedDragAndDrop = joinDragAndDrop();
  blendingForDrawing();  // the process's own reference first, so that this frame's may go
  hold->library = LoadLibraryA("msimg32.dll");
  readEntryPoints(hold->library);
  return reinterpret_cast<FrameSystem*>(hold);
}

void releaseFrameSystem(FrameSystem* system) {
  auto* hold = reinterpret_cast<FrameHold*>(system);
  if (hold == nullptr) return;
  if (hold->joinedDragAndDrop) leaveDragAndDrop();
  if (hold->library != nullptr) FreeLibrary(hold->library);
  delete hold;
}

// --- Blending ---------------------------------------------------------------------------------

bool alphaBlend(PlatformDevice* target, int32_t x, int32_t y, int32_t width, int32_t height,
                PlatformDevice* source, int32_t sourceX, int32_t sourceY, BlendFunction blend) {
  if (source != nullptr && blendIsCopy(source, sourceX, sourceY, width, height, blend)) {
    return BitBlt(win32::drawingContextOf(target), x, y, width, height,
                  win32::deviceContextOf(source), sourceX, sourceY, SRCCOPY) != FALSE;
  }
  const BlendingLibrary& library = blendingForDrawing();
  if (library.alphaBlend == nullptr) return false;
  HDC targetContext = win32::drawingContextOf(target);
  const auto draw = [&] {
    if (library.windows98) {
      return win32::alphaBlendFromCopy(target, x, y, width, height, source, sourceX, sourceY,
                                       blend);
    }
    return library.alphaBlend(targetContext, x, y, width, height, win32::deviceContextOf(source),
                              sourceX, sourceY, width, height, blendFunctionOf(blend)) != FALSE;
  };
  int32_t imageX = 0;
  int32_t imageY = 0;
  if (!imageOrigin(x, sourceX, imageX) || !imageOrigin(y, sourceY, imageY)) return draw();
  return drawWithinDrawnPixels(targetContext, imageToNarrowTo(source, blend), imageX, imageY, draw);
}

bool transparentBlit(PlatformDevice* target, int32_t x, int32_t y, int32_t width, int32_t height,
                     PlatformDevice* source, int32_t sourceX, int32_t sourceY, PlatformColor key) {
  const BlendingLibrary& library = blendingForDrawing();
  if (library.transparentBlt == nullptr) return false;
  return library.transparentBlt(win32::drawingContextOf(target), x, y, width, height,
                                win32::deviceContextOf(source), sourceX, sourceY, width, height,
                                key & 0xFFFFFF) != FALSE;
}

}  // namespace platform
}  // namespace gui
