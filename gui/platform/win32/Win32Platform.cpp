// The Win32 layer's plain platform calls:
// - time: getTickCount (GetTickCount), sleepMilliseconds (Sleep);
// - input: readAsyncInput (GetAsyncKeyState of the logical buttons, as the swapped-buttons
//   setting read with the window class maps them), getCursorPosition (GetCursorPos),
//   getDoubleClickTime;
// - graphic objects: createPen (CreatePenIndirect), createSolidBrush (CreateBrushIndirect),
//   createFont (CreateFontIndirectA), deleteObject (DeleteObject; an image's holder goes first);
// - images: createImage (CreateDIBSection), imagePixelRow (GdiFlush, GetObjectA of the DIB
//   section), createCompatibleImage (CreateCompatibleBitmap, or CreateDIBSection for a memory
//   device holding a 32-bit image: GetObjectType, GetCurrentObject, GetObjectA),
//   createMonochromeImage
//   (CreateBitmap), getImageSize (GetObjectA);
// - resources: findLibraryResource (FindResourceA "PNG", SizeofResource, LoadResource,
//   LockResource), loadBitmapResource (LoadBitmapA).

#include <cstring>

#include "gui/platform/ModuleHandle.h"
#include "gui/platform/Platform.h"
#include "gui/platform/ResourceOverrides.h"
#include "gui/platform/win32/Win32Handles.h"
#include "gui/platform/win32/Win32ImageHolders.h"

namespace gui {
namespace platform {

namespace win32 {

HINSTANCE moduleInstance() {
  if (moduleHandle != nullptr) return static_cast<HINSTANCE>(moduleHandle);
  HMODULE own = nullptr;
  GetModuleHandleExA(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCSTR>(&moduleInstance), &own);
  return own;
}

}  // namespace win32

namespace {

using win32::toHandle;

// The limits of the raster backend's images, so that both refuse the same absurd sizes.
constexpr int32_t kMaximumImageSide = 16384;
constexpr int64_t kMaximumImagePixels = int64_t(1) << 24;

bool isReasonableSize(int32_t width, int32_t height) {
  return width > 0 && height > 0 && width <= kMaximumImageSide && height <= kMaximumImageSide &&
         int64_t(width) * height <= kMaximumImagePixels;
}

// The bits per pixel of the image a memory device holds.
int bitsPerPixelOf(HDC memoryDevice) {
  BITMAP bitmap{};
  HGDIOBJ image = GetCurrentObject(memoryDevice, OBJ_BITMAP);
  if (image == nullptr || GetObjectA(image, sizeof(bitmap), &bitmap) == 0) return 0;
  return bitmap.bmBitsPixel;
}

bool isDown(int virtualKey) { return GetAsyncKeyState(virtualKey) < 0; }

}  // namespace

// --- Time -----------------------------------------------------------------------------------

uint32_t getTickCount() { return GetTickCount(); }

void sleepMilliseconds(uint32_t milliseconds) { Sleep(milliseconds); }

// --- Input ----------------------------------------------------------------------------------

AsyncInputState readAsyncInput() {
  // GetAsyncKeyState reads the physical buttons.
  const bool swapped = win32::buttonsSwapped();
  AsyncInputState input;
  input.leftButton = isDown(swapped ? VK_RBUTTON : VK_LBUTTON);
  input.rightButton = isDown(swapped ? VK_LBUTTON : VK_RBUTTON);
  input.middleButton = isDown(VK_MBUTTON);
  input.shift = isDown(VK_SHIFT);
  input.control = isDown(VK_CONTROL);
  input.alt = isDown(VK_MENU);
  return input;
}

CViewPoint getCursorPosition() {
  POINT point{0, 0};
  GetCursorPos(&point);
  return CViewPoint(point.x, point.y);
}

uint32_t getDoubleClickTime() { return GetDoubleClickTime(); }

// --- Graphic objects ------------------------------------------------------------------------

PlatformPen* createPen(int32_t style, int32_t width, PlatformColor color) {
  LOGPEN logical{};
  logical.lopnStyle = UINT(style);
  logical.lopnWidth.x = width;
  logical.lopnColor = color & 0xFFFFFF;
  return win32::toPen(CreatePenIndirect(&logical));
}

PlatformBrush* createSolidBrush(PlatformColor color) {
  LOGBRUSH logical{};
  logical.lbStyle = BS_SOLID;
  logical.lbColor = color & 0xFFFFFF;
  return win32::toBrush(CreateBrushIndirect(&logical));
}

PlatformFont* createFont(const LogicalFont& font) {
  LOGFONTA logical{};
  logical.lfHeight = font.height;
  logical.lfWeight = font.weight;
  logical.lfItalic = font.italic ? TRUE : FALSE;
  logical.lfUnderline = font.underline ? TRUE : FALSE;
  logical.lfCharSet = font.charSet;
  logical.lfOutPrecision = font.outputPrecision;
  logical.lfClipPrecision = font.clipPrecision;
  logical.lfQuality = font.quality;
  logical.lfPitchAndFamily = font.pitchAndFamily;
  static_assert(sizeof(logical.lfFaceName) == sizeof(font.faceName), "face names of one size");
  std::memcpy(logical.lfFaceName, font.faceName, sizeof(logical.lfFaceName) - 1);
  return win32::toFont(CreateFontIndirectA(&logical));
}

void deleteObject(PlatformPen* pen) {
  if (pen != nullptr) DeleteObject(toHandle(pen));
}
void deleteObject(PlatformBrush* brush) {
  if (brush != nullptr) DeleteObject(toHandle(brush));
}
void deleteObject(PlatformFont* font) {
  if (font != nullptr) DeleteObject(toHandle(font));
}
// An image goes with its holder, which must let go of it first.
void deleteObject(PlatformImage* image) {
  if (image == nullptr) return;
  win32::Win32ImageHolders::instance().release(toHandle(image));
  DeleteObject(toHandle(image));
}

// --- Images ---------------------------------------------------------------------------------

PlatformImage* createImage(int32_t width, int32_t height) {
  if (!isReasonableSize(width, height)) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // positive: rows bottom-up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  return win32::toImage(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
}

uint8_t* imagePixelRow(PlatformImage* image, int32_t row) {
  if (image == nullptr) return nullptr;
  // The row may be written: the image's opacity is read again before its next blend.
  win32::Win32ImageHolders::instance().pixelsWritten(toHandle(image));
  // Drawing into the image may still be queued in GDI; it lands before the memory is read.
  GdiFlush();
  DIBSECTION section{};
  if (GetObjectA(toHandle(image), sizeof(section), &section) != int(sizeof(section)))
    return nullptr;
  const BITMAP& bitmap = section.dsBm;
  if (bitmap.bmBits == nullptr || bitmap.bmBitsPixel != 32) return nullptr;
  const int32_t height = bitmap.bmHeight < 0 ? -bitmap.bmHeight : bitmap.bmHeight;
  if (row < 0 || row >= height) return nullptr;
  // A positive height in the section's header means the rows are stored bottom-up.
  const bool bottomUp = section.dsBmih.biHeight > 0;
  const int32_t storedRow = bottomUp ? height - 1 - row : row;
  return static_cast<uint8_t*>(bitmap.bmBits) + intptr_t(storedRow) * bitmap.bmWidthBytes;
}

// Where the reference is a memory device drawing in 32 bits, a DIB section of that format: its
// pixels can be written straight into its memory (Win32Device.h).
PlatformImage* createCompatibleImage(PlatformDevice* reference, int32_t width, int32_t height) {
  if (!isReasonableSize(width, height)) return nullptr;
  if (reference != nullptr) {
    HDC context = win32::deviceContextOf(reference);
    if (GetObjectType(context) == OBJ_MEMDC && bitsPerPixelOf(context) == 32) {
      return createImage(width, height);
    }
    return win32::toImage(CreateCompatibleBitmap(context, width, height));
  }
  HDC screen = GetDC(nullptr);
  HBITMAP image = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  return win32::toImage(image);
}

PlatformImage* createMonochromeImage(int32_t width, int32_t height) {
  if (!isReasonableSize(width, height)) return nullptr;
  return win32::toImage(CreateBitmap(width, height, 1, 1, nullptr));
}

bool getImageSize(PlatformImage* image, int32_t& width, int32_t& height) {
  BITMAP bitmap{};
  if (image == nullptr || GetObjectA(toHandle(image), sizeof(bitmap), &bitmap) == 0) return false;
  width = bitmap.bmWidth;
  height = bitmap.bmHeight < 0 ? -bitmap.bmHeight : bitmap.bmHeight;
  return true;
}

// --- Library resources ----------------------------------------------------------------------

ResourceBytes findLibraryResource(int32_t id) {
  ResourceBytes bytes;
  if (findResourceOverride(id, bytes)) return bytes;
  HINSTANCE module = win32::moduleInstance();
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id & 0xFFFF), "PNG");
  if (resource == nullptr) return bytes;
  const DWORD size = SizeofResource(module, resource);
  HGLOBAL loaded = LoadResource(module, resource);
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr || size == 0) return bytes;
  bytes.data = static_cast<const uint8_t*>(data);
  bytes.size = size;
  return bytes;
}

PlatformImage* loadBitmapResource(int32_t id) {
  return win32::toImage(LoadBitmapA(win32::moduleInstance(), MAKEINTRESOURCEA(id & 0xFFFF)));
}

}  // namespace platform
}  // namespace gui
