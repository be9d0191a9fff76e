// What a frame holds of the system on Win32, and the blending it holds msimg32.dll for:
// - acquireFrameSystem / releaseFrameSystem: OleInitialize / OleUninitialize (through
//   joinDragAndDrop, paired only when it succeeded), then LoadLibraryA / FreeLibrary of
//   "msimg32.dll" with GetProcAddress of AlphaBlend and TransparentBlt and GetVersionExA;
// - alphaBlend (AlphaBlend; on Windows 98 from a plain copy of the block, CreateCompatibleBitmap
//   + BitBlt), transparentBlit (TransparentBlt on the NT family only). An opaque image blended
//   source-over at full constant opacity is copied with BitBlt instead: every pixel has alpha
//   255, so the blend gives exactly the stored pixels (Win32ImageHolders.h).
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
  if (library.windows98) {
    return win32::alphaBlendFromCopy(target, x, y, width, height, source, sourceX, sourceY, blend);
  }
  return library.alphaBlend(win32::drawingContextOf(target), x, y, width, height,
                            win32::deviceContextOf(source), sourceX, sourceY, width, height,
                            blendFunctionOf(blend)) != FALSE;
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
