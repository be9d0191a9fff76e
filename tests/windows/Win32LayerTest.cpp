// The Win32 layer behind the toolkit's seam, call by call, under Wine: what GDI makes of images,
// the window class and its procedure, the EDIT entry box, OLE's initialisation and the drop
// target's life.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ole2.h>
#include <shlobj.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "gui/CDragContainer.h"
#include "gui/CFrame.h"
#include "gui/platform/MouseButtonState.h"
#include "gui/platform/Platform.h"
#include "gui/platform/win32/Win32DropTarget.h"
#include "gui/platform/win32/Win32FrameSystem.h"
#include "gui/platform/win32/Win32Handles.h"
#include "tests/windows/GuiObjects.h"
#include "tests/windows/InputDriver.h"
#include "tests/windows/RecordingDropSource.h"
#include "tests/windows/StubDataObject.h"

namespace platform = gui::platform;
using gui::CViewPoint;
using gui::CViewRect;

namespace {

int bitsPerPixel(platform::PlatformImage* image) {
  BITMAP bitmap{};
  GetObjectA(platform::win32::toHandle(image), sizeof(bitmap), &bitmap);
  return bitmap.bmBitsPixel;
}

// --- Images ---------------------------------------------------------------------------------

TEST(Win32Images, ACompatibleImageTakesTheFormatOfItsReference) {
  platform::PlatformDevice* memory = platform::createCompatibleDevice(nullptr);
  platform::PlatformImage* fromMemory = platform::createCompatibleImage(memory, 4, 4);
  platform::PlatformImage* fromScreen = platform::createCompatibleImage(nullptr, 4, 4);
  EXPECT_EQ(bitsPerPixel(fromMemory), 1) << "a new memory device holds a 1-bit image";
  EXPECT_EQ(bitsPerPixel(fromScreen), 32);
  platform::deleteObject(fromMemory);
  platform::deleteObject(fromScreen);
  platform::deleteDevice(memory);
}

TEST(Win32Images, PixelRowsCountFromTheTopAndShowWhatGdiDrew) {
  platform::PlatformImage* image = platform::createImage(3, 4);
  ASSERT_NE(image, nullptr);
  platform::PlatformDevice* device = platform::createCompatibleDevice(nullptr);
  platform::PlatformImage* previous = device->selectImage(image);
  platform::PlatformBrush* red = platform::createSolidBrush(platform::makeColor(255, 0, 0));
  device->fillRect(CViewRect(0, 0, 3, 1), red);  // the top row, through GDI
  const uint8_t* top = platform::imagePixelRow(image, 0);
  const uint8_t* bottom = platform::imagePixelRow(image, 3);
  ASSERT_NE(top, nullptr);
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(top[2], 255) << "red of the top row";
  EXPECT_EQ(bottom[2], 0) << "the bottom row is untouched";
  EXPECT_EQ(platform::imagePixelRow(image, 4), nullptr);
  EXPECT_EQ(platform::imagePixelRow(image, -1), nullptr);
  device->selectImage(previous);
  platform::deleteObject(red);
  platform::deleteDevice(device);
  platform::deleteObject(image);
}

TEST(Win32Images, OnlyImagesMadeAsDibSectionsHandOutTheirRows) {
  platform::PlatformImage* plain = platform::createCompatibleImage(nullptr, 4, 4);
  EXPECT_EQ(platform::imagePixelRow(plain, 0), nullptr);
  EXPECT_EQ(platform::imagePixelRow(nullptr, 0), nullptr);
  platform::deleteObject(plain);
}

TEST(Win32Images, AbsurdSizesMakeNoImage) {
  for (auto [width, height] : {std::pair{0, 4}, {4, -1}, {20000, 4}, {5000, 5000}}) {
    EXPECT_EQ(platform::createImage(width, height), nullptr) << width << " x " << height;
    EXPECT_EQ(platform::createCompatibleImage(nullptr, width, height), nullptr);
    EXPECT_EQ(platform::createMonochromeImage(width, height), nullptr);
  }
}

// --- Blending ---------------------------------------------------------------------------------

// A 4 x 4 image in a memory device: `source` colours and alpha, premultiplied.
struct BlendSurface {
  explicit BlendSurface(uint8_t value, uint8_t alpha) : image(platform::createImage(4, 4)) {
    device = platform::createCompatibleDevice(nullptr);
    previous = device->selectImage(image);
    for (int32_t row = 0; row < 4; ++row) {
      uint8_t* pixel = platform::imagePixelRow(image, row);
      for (int32_t x = 0; x < 4; ++x) {
        pixel[x * 4] = pixel[x * 4 + 1] = pixel[x * 4 + 2] = value;
        pixel[x * 4 + 3] = alpha;
      }
    }
  }
  ~BlendSurface() {
    device->selectImage(previous);
    platform::deleteDevice(device);
    platform::deleteObject(image);
  }
  uint32_t pixel(int32_t x, int32_t y) const {
    uint32_t value;
    std::memcpy(&value, platform::imagePixelRow(image, y) + x * 4, 4);
    return value;
  }
  platform::PlatformImage* image;
  platform::PlatformDevice* device;
  platform::PlatformImage* previous;
};

TEST(Win32Blending, AFrameHoldsTheSystemAndBlendingWorksBeforeAndAfterIt) {
  const platform::BlendFunction blend{0, 0, 128, platform::kSourceAlpha};
  BlendSurface before(40, 255);
  BlendSurface source(200, 255);
  EXPECT_TRUE(platform::alphaBlend(before.device, 0, 0, 4, 4, source.device, 0, 0, blend));
  platform::FrameSystem* system = platform::acquireFrameSystem();
  ASSERT_NE(system, nullptr);
  platform::releaseFrameSystem(system);
  BlendSurface after(40, 255);
  EXPECT_TRUE(platform::alphaBlend(after.device, 0, 0, 4, 4, source.device, 0, 0, blend));
  EXPECT_EQ(after.pixel(1, 1), before.pixel(1, 1));
  EXPECT_NE(after.pixel(1, 1), BlendSurface(40, 255).pixel(1, 1)) << "nothing was blended";
  EXPECT_TRUE(platform::transparentBlit(after.device, 0, 0, 4, 4, source.device, 0, 0, 0))
      << "the NT family has TransparentBlt";
}

TEST(Win32Blending, TheWindows98PathGivesWhatAlphaBlendGives) {
  const platform::BlendFunction blend{0, 0, 200, platform::kSourceAlpha};
  BlendSurface source(100, 128);
  BlendSurface direct(30, 255);
  BlendSurface fromCopy(30, 255);
  ASSERT_TRUE(platform::alphaBlend(direct.device, 1, 1, 2, 2, source.device, 1, 1, blend));
  ASSERT_TRUE(
      platform::win32::alphaBlendFromCopy(fromCopy.device, 1, 1, 2, 2, source.device, 1, 1, blend));
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(fromCopy.pixel(x, y), direct.pixel(x, y)) << x << y;
  }
  EXPECT_NE(direct.pixel(1, 1), direct.pixel(0, 0));
}

// --- Drawing from images, as a bitmap draws ---------------------------------------------------

constexpr platform::BlendFunction kOpaqueBlend{0, 0, 255, platform::kSourceAlpha};

// A 4 x 4 image of one premultiplied colour and alpha, selected into no device.
platform::PlatformImage* filledImage(uint8_t value, uint8_t alpha) {
  platform::PlatformImage* image = platform::createImage(4, 4);
  for (int32_t row = 0; row < 4; ++row) {
    uint8_t* pixel = platform::imagePixelRow(image, row);
    for (int32_t x = 0; x < 16; x += 4) {
      pixel[x] = pixel[x + 1] = pixel[x + 2] = value;
      pixel[x + 3] = alpha;
    }
  }
  return image;
}

uint32_t pixelOf(platform::PlatformImage* image, int32_t x, int32_t y) {
  uint32_t value;
  std::memcpy(&value, platform::imagePixelRow(image, y) + x * 4, 4);
  return value;
}

// The pixels of a square image of `side`, row by row; the image is deleted.
std::vector<uint32_t> takePixels(platform::PlatformImage* image, int32_t side) {
  std::vector<uint32_t> pixels;
  for (int32_t y = 0; y < side; ++y) {
    for (int32_t x = 0; x < side; ++x) pixels.push_back(pixelOf(image, x, y));
  }
  platform::deleteObject(image);
  return pixels;
}

// One draw of a block of `image` onto `target` through a device made for the draw, as CBitmap
// draws: false when the image could not be selected or the blend refused.
bool blendOnce(platform::PlatformDevice* target, platform::PlatformImage* image, CViewRect block,
               CViewPoint source, platform::BlendFunction blend = kOpaqueBlend) {
  platform::PlatformDevice* device = platform::createCompatibleDevice(target);
  platform::PlatformImage* previous = device->selectImage(image);
  const bool blended = previous != nullptr &&
                       platform::alphaBlend(target, block.left, block.top, block.getWidth(),
                                            block.getHeight(), device, source.x, source.y, blend);
  if (previous != nullptr) device->selectImage(previous);
  platform::deleteDevice(device);
  return blended;
}

TEST(Win32ImageDrawing, AnOpaqueImageGivesItsStoredPixelsAndABlockLeavingItDrawsNothing) {
  BlendSurface target(40, 255);
  platform::PlatformImage* opaque = filledImage(200, 255);
  const uint32_t untouched = target.pixel(0, 0);
  ASSERT_TRUE(blendOnce(target.device, opaque, CViewRect(1, 1, 3, 3), CViewPoint(0, 0)));
  EXPECT_EQ(target.pixel(1, 1), pixelOf(opaque, 0, 0));
  EXPECT_EQ(target.pixel(2, 2), pixelOf(opaque, 0, 0));
  EXPECT_EQ(target.pixel(3, 3), untouched);
  EXPECT_FALSE(blendOnce(target.device, opaque, CViewRect(0, 0, 4, 4), CViewPoint(1, 0)))
      << "the block leaves the image";
  EXPECT_EQ(target.pixel(0, 0), untouched);
  EXPECT_EQ(target.pixel(3, 3), untouched);
  platform::deleteObject(opaque);
}

// Opacity is read again once the pixels change, whether through their rows or drawn by GDI.
TEST(Win32ImageDrawing, AnImageChangedSinceItsLastDrawIsBlendedAsItIsNow) {
  platform::PlatformImage* image = filledImage(200, 255);
  BlendSurface first(40, 255);
  ASSERT_TRUE(blendOnce(first.device, image, CViewRect(0, 0, 4, 4), CViewPoint(0, 0)));
  EXPECT_EQ(first.pixel(0, 0), pixelOf(image, 0, 0));

  std::memset(platform::imagePixelRow(image, 0), 0, 4);  // the top-left pixel transparent
  BlendSurface second(40, 255);
  ASSERT_TRUE(blendOnce(second.device, image, CViewRect(0, 0, 4, 4), CViewPoint(0, 0)));
  EXPECT_EQ(second.pixel(0, 0), BlendSurface(40, 255).pixel(0, 0)) << "a transparent pixel";
  EXPECT_EQ(second.pixel(1, 0), pixelOf(image, 1, 0));

  std::memset(platform::imagePixelRow(image, 0), 200, 3);
  platform::imagePixelRow(image, 0)[3] = 255;  // opaque again
  BlendSurface third(40, 255);
  ASSERT_TRUE(blendOnce(third.device, image, CViewRect(0, 0, 4, 4), CViewPoint(0, 0)));
  EXPECT_EQ(third.pixel(0, 0), pixelOf(image, 0, 0));

  // A device of its own, as an off-screen context's, takes the image to draw into it: GDI fills
  // leave the fourth byte 0, and the next draw blends that row.
  platform::PlatformDevice* painter = platform::createCompatibleDevice(nullptr);
  painter->setBackgroundMode(platform::kBackgroundTransparent);
  platform::PlatformImage* previous = painter->selectImage(image);
  ASSERT_NE(previous, nullptr) << "the image left the device it is drawn from";
  platform::PlatformBrush* grey = platform::createSolidBrush(platform::makeColor(100, 100, 100));
  painter->fillRect(CViewRect(0, 3, 4, 4), grey);
  painter->selectImage(previous);
  platform::deleteDevice(painter);
  platform::deleteObject(grey);
  BlendSurface fourth(40, 255);
  ASSERT_TRUE(blendOnce(fourth.device, image, CViewRect(0, 0, 4, 4), CViewPoint(0, 0)));
  EXPECT_EQ(fourth.pixel(2, 3) & 0xFFFFFF, 0x8C8C8Cu) << "100 over 40 with alpha 0: 140";
  EXPECT_EQ(fourth.pixel(2, 2), pixelOf(image, 2, 2));
  platform::deleteObject(image);
}

TEST(Win32ImageDrawing, WhileADrawUsesAnImageNoOtherDeviceTakesItAndItsDeviceGoesWithIt) {
  const GuiObjects before = GuiObjects::now();
  platform::PlatformImage* image = filledImage(200, 255);
  platform::PlatformDevice* drawing = platform::createCompatibleDevice(nullptr);
  platform::PlatformImage* original = drawing->selectImage(image);
  ASSERT_NE(original, nullptr);
  platform::PlatformDevice* other = platform::createCompatibleDevice(nullptr);
  other->setBackgroundMode(platform::kBackgroundTransparent);
  EXPECT_EQ(other->selectImage(image), nullptr) << "one device at a time";
  drawing->selectImage(original);
  platform::deleteDevice(drawing);
  platform::PlatformImage* previous = other->selectImage(image);
  EXPECT_NE(previous, nullptr) << "no draw uses it any more";
  other->selectImage(previous);
  platform::deleteDevice(other);
  {
    BlendSurface target(40, 255);
    EXPECT_TRUE(blendOnce(target.device, image, CViewRect(0, 0, 4, 4), CViewPoint(0, 0)));
  }
  platform::deleteObject(image);
  EXPECT_EQ(GetObjectType(platform::win32::toHandle(image)), 0u) << "the image was deleted";
  const GuiObjects after = GuiObjects::now();
  EXPECT_EQ(after.gdi(), before.gdi()) << after.changesSince(before);
}

// Pixels and copies written straight into a DIB section's memory match what GDI's own calls
// write, clip included.
TEST(Win32ImageDrawing, PixelsAndCopiesInAnImagesMemoryMatchGdisOwn) {
  platform::PlatformImage* source = filledImage(200, 255);
  std::memset(platform::imagePixelRow(source, 2) + 4, 77, 4);
  const auto paint = [&](bool throughGdi) {
    platform::PlatformImage* image = filledImage(40, 255);
    platform::PlatformDevice* device = platform::createCompatibleDevice(nullptr);
    device->setBackgroundMode(platform::kBackgroundTransparent);
    platform::PlatformImage* previous = device->selectImage(image);
    platform::PlatformDevice* from = platform::createCompatibleDevice(nullptr);
    platform::PlatformImage* fromPrevious = from->selectImage(source);
    device->selectClipRect(CViewRect(0, 0, 3, 3));
    const platform::PlatformColor green = platform::makeColor(0, 255, 0);
    if (throughGdi) {
      HDC context = platform::win32::drawingContextOf(device);
      SetPixel(context, 1, 0, green);
      SetPixel(context, 3, 3, green);
      BitBlt(context, 0, 1, 2, 2, platform::win32::deviceContextOf(from), 0, 1, SRCCOPY);
      BitBlt(context, 2, 2, 2, 2, platform::win32::deviceContextOf(from), 0, 0, SRCCOPY);
    } else {
      device->setPixel(1, 0, green);
      device->setPixel(3, 3, green);  // outside the clip
      device->bitBlt(0, 1, 2, 2, from, 0, 1, platform::kSourceCopy);
      device->bitBlt(2, 2, 2, 2, from, 0, 0, platform::kSourceCopy);  // partly outside
    }
    from->selectImage(fromPrevious);
    platform::deleteDevice(from);
    device->selectImage(previous);
    platform::deleteDevice(device);
    return takePixels(image, 4);
  };
  const std::vector<uint32_t> direct = paint(false);
  EXPECT_EQ(direct, paint(true));
  EXPECT_EQ(direct[1], 0x0000FF00u) << "green with a zero fourth byte";
  EXPECT_EQ(direct[2 * 4 + 1], 0x4D4D4D4Du) << "the copied pixel, all four bytes";
  platform::deleteObject(source);
}

// An image whose pixels are mostly empty (all four bytes zero): a diagonal of translucent pixels,
// a run of opaque ones, and one pixel with colour but alpha 0, which is not empty and which
// AlphaBlend adds to what lies under it.
platform::PlatformImage* mostlyEmptyImage() {
  platform::PlatformImage* image = platform::createImage(8, 8);
  for (int32_t y = 0; y < 8; ++y) {
    uint8_t* row = platform::imagePixelRow(image, y);
    std::memset(row, 0, 32);
    std::memset(row + y * 4, 60, 3);
    row[y * 4 + 3] = 128;
  }
  std::memset(platform::imagePixelRow(image, 2) + 3 * 4, 255, 3 * 4);
  std::memset(platform::imagePixelRow(image, 1) + 6 * 4, 50, 3);
  return image;
}

// The pixels of a 12 x 12 image, every one different, after two blocks of `source` were blended
// onto it under `clip` (none when empty), through the layer or through AlphaBlend itself. The
// target's clip region must come out of each blend as it went in.
std::vector<uint32_t> pixelsAfterBlends(platform::PlatformImage* source,
                                        platform::BlendFunction blend, CViewRect clip,
                                        bool throughLayer) {
  platform::PlatformImage* image = platform::createImage(12, 12);
  for (int32_t y = 0; y < 12; ++y) {
    uint8_t* row = platform::imagePixelRow(image, y);
    for (int32_t x = 0; x < 12; ++x) {
      const uint8_t pixel[4] = {uint8_t(x * 20), uint8_t(y * 20), uint8_t((x + y) * 10), 255};
      std::memcpy(row + x * 4, pixel, 4);
    }
  }
  platform::PlatformDevice* device = platform::createCompatibleDevice(nullptr);
  platform::PlatformImage* previous = device->selectImage(image);
  if (!clip.isEmpty()) device->selectClipRect(clip);
  platform::PlatformDevice* from = platform::createCompatibleDevice(device);
  platform::PlatformImage* fromPrevious = from->selectImage(source);
  const HDC context = platform::win32::drawingContextOf(device);
  const auto blendBlock = [&](int32_t x, int32_t y, int32_t sourceX, int32_t sourceY) {
    HRGN before = CreateRectRgn(0, 0, 0, 0);
    HRGN after = CreateRectRgn(0, 0, 0, 0);
    const int hadClip = GetClipRgn(context, before);
    if (throughLayer) {
      EXPECT_TRUE(platform::alphaBlend(device, x, y, 7, 6, from, sourceX, sourceY, blend));
    } else {
      const BLENDFUNCTION function{blend.operation, blend.flags, blend.constantAlpha,
                                   blend.alphaFormat};
      EXPECT_TRUE(GdiAlphaBlend(context, x, y, 7, 6, platform::win32::deviceContextOf(from),
                                sourceX, sourceY, 7, 6, function));
    }
    EXPECT_EQ(GetClipRgn(context, after), hadClip);
    if (hadClip == 1) {
      EXPECT_TRUE(EqualRgn(before, after)) << "the clip region changed";
    }
    DeleteObject(before);
    DeleteObject(after);
  };
  blendBlock(3, 2, 1, 0);
  blendBlock(0, 5, 0, 1);  // the image's corner elsewhere
  from->selectImage(fromPrevious);
  platform::deleteDevice(from);
  device->selectImage(previous);
  platform::deleteDevice(device);
  return takePixels(image, 12);
}

// The layer blends a mostly empty image through a clip narrowed to its other pixels: it must draw
// what AlphaBlend draws over the whole block, at any opacity and under any clip, and a pixel
// written since the last blend must be drawn at the next.
TEST(Win32ImageDrawing, AMostlyEmptyImageBlendsAsAlphaBlendDoes) {
  struct Case {
    const char* name;
    uint8_t constantAlpha;
    CViewRect clip;
  };
  const Case cases[] = {
      {"full opacity, no clip", 255, CViewRect()},
      {"full opacity, clipped", 255, CViewRect(2, 3, 9, 10)},
      {"constant opacity 100, clipped", 100, CViewRect(1, 0, 12, 8)},
  };
  platform::PlatformImage* source = mostlyEmptyImage();
  for (const Case& test : cases) {
    const platform::BlendFunction blend{0, 0, test.constantAlpha, platform::kSourceAlpha};
    const std::vector<uint32_t> layer = pixelsAfterBlends(source, blend, test.clip, true);
    EXPECT_EQ(layer, pixelsAfterBlends(source, blend, test.clip, false)) << test.name;
    EXPECT_NE(layer, pixelsAfterBlends(source, blend, CViewRect(0, 0, 1, 1), false))
        << test.name << ": something was drawn";
  }
  std::memset(platform::imagePixelRow(source, 5) + 1 * 4, 90, 4);  // was empty
  EXPECT_EQ(pixelsAfterBlends(source, kOpaqueBlend, CViewRect(), true),
            pixelsAfterBlends(source, kOpaqueBlend, CViewRect(), false))
      << "the pixel written since";
  for (int32_t y = 0; y < 8; ++y) std::memset(platform::imagePixelRow(source, y), 0, 32);
  EXPECT_EQ(pixelsAfterBlends(source, kOpaqueBlend, CViewRect(), true),
            pixelsAfterBlends(source, kOpaqueBlend, CViewRect(0, 0, 1, 1), false))
      << "a wholly empty image draws nothing, and the blend succeeds";
  platform::deleteObject(source);
}

// --- Windows and the window procedure -------------------------------------------------------

std::vector<platform::WindowMessage> received;
bool throwOnPress = false;

bool recordingProcedure(void*, platform::WindowMessage& message) {
  received.push_back(message);
  if (throwOnPress && message.kind == platform::WindowMessageKind::mouseDown) {
    throw std::runtime_error("a view failed");
  }
  return message.kind == platform::WindowMessageKind::mouseDown;
}

// Repaints all of a window now (WM_PAINT sent through UpdateWindow).
void repaint(HWND window) {
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

bool hasUpdateRegion(HWND window) {
  RECT pending{};
  return GetUpdateRect(window, &pending, FALSE) != FALSE;
}

// A plain top-level window standing for the host's, in which frame windows open.
class FrameWindow : public ::testing::Test {
 protected:
  FrameWindow() {
    received.clear();
    throwOnPress = false;
    parent = CreateWindowExA(0, "STATIC", "host", WS_POPUP | WS_VISIBLE, 50, 60, 300, 200, nullptr,
                             nullptr, nullptr, nullptr);
  }
  ~FrameWindow() override {
    if (window != nullptr) platform::closeFrameWindow(window);
    DestroyWindow(parent);
  }
  void open() {
    window = platform::openFrameWindow(parent, 200, 100, &recordingProcedure);
    ASSERT_NE(window, nullptr);
  }
  HWND hwnd() const { return static_cast<HWND>(window); }

  HWND parent = nullptr;
  void* window = nullptr;
};

std::string frameClassName() {
  char name[32];
  std::snprintf(name, sizeof(name), "Plugin%p", static_cast<void*>(GetModuleHandleA(nullptr)));
  return name;
}

bool frameClassRegistered() {
  WNDCLASSA windowClass;
  return GetClassInfoA(GetModuleHandleA(nullptr), frameClassName().c_str(), &windowClass) != FALSE;
}

TEST_F(FrameWindow, TheClassIsNamedAfterTheModuleAndMakesVisibleChildren) {
  EXPECT_FALSE(frameClassRegistered());
  open();
  WNDCLASSA windowClass;
  EXPECT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), frameClassName().c_str(), &windowClass));
  EXPECT_EQ(windowClass.style & CS_GLOBALCLASS, UINT(CS_GLOBALCLASS));
  EXPECT_EQ(GetParent(hwnd()), parent);
  EXPECT_TRUE(IsWindowVisible(hwnd()));
  RECT client{};
  GetClientRect(hwnd(), &client);
  EXPECT_EQ(client.right, 200);
  EXPECT_EQ(client.bottom, 100);
  int data = 0;
  platform::setWindowUserData(window, &data);
  EXPECT_EQ(platform::getWindowUserData(window), &data);
  const CViewPoint origin = platform::getWindowOrigin(window);
  EXPECT_EQ(origin.x, 50);
  EXPECT_EQ(origin.y, 60);
}

TEST_F(FrameWindow, TheClassLivesFromTheFirstFrameWindowToTheLast) {
  open();
  void* second = platform::openFrameWindow(parent, 20, 10, &recordingProcedure);
  ASSERT_NE(second, nullptr);
  platform::closeFrameWindow(window);
  window = nullptr;
  EXPECT_TRUE(frameClassRegistered());
  platform::closeFrameWindow(second);
  EXPECT_FALSE(frameClassRegistered());
}

// A window of the class that outlived its frame keeps the class registered; the next frame
// window takes that class and the last one to close still takes it away.
TEST_F(FrameWindow, AClassLeftRegisteredIsTakenAgain) {
  const std::string name = frameClassName();
  WNDCLASSA leftOver{};
  leftOver.style = CS_GLOBALCLASS;
  leftOver.lpfnWndProc = DefWindowProcA;
  leftOver.hInstance = GetModuleHandleA(nullptr);
  leftOver.lpszClassName = name.c_str();
  ASSERT_NE(RegisterClassA(&leftOver), 0);
  open();
  platform::closeFrameWindow(window);
  window = nullptr;
  EXPECT_FALSE(frameClassRegistered());
}

TEST_F(FrameWindow, NoParentOrNotAWindowMakesNoChildAndLeavesNoClass) {
  EXPECT_EQ(platform::openFrameWindow(nullptr, 10, 10, &recordingProcedure), nullptr);
  EXPECT_EQ(platform::openFrameWindow(reinterpret_cast<void*>(0x4242), 10, 10, &recordingProcedure),
            nullptr);
  EXPECT_FALSE(frameClassRegistered());
  EXPECT_EQ(platform::getWindowUserData(reinterpret_cast<void*>(0x4242)), nullptr);
}

TEST_F(FrameWindow, PressesAndWheelTurnsArriveWithSignedCoordinates) {
  open();
  SendMessageA(hwnd(), WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT | MK_CONTROL, MAKELPARAM(-5, 7));
  SendMessageA(hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, -240), MAKELPARAM(-100, 50));
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].kind, platform::WindowMessageKind::mouseDown);
  EXPECT_EQ(received[0].where, CViewPoint(-5, 7));
  EXPECT_EQ(received[0].buttons, gui::kRightButton | gui::kShift | gui::kControl)
      << "a press carries its own button and modifiers";
  EXPECT_EQ(received[1].kind, platform::WindowMessageKind::mouseWheel);
  EXPECT_EQ(received[1].where, CViewPoint(-100, 50));
  EXPECT_EQ(received[1].wheelDelta, -240);
}

TEST_F(FrameWindow, AnExceptionInTheProcedureStaysOnOurSideOfWindows) {
  open();
  throwOnPress = true;
  SendMessageA(hwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(3, 4));
  EXPECT_EQ(received.size(), 1u);
  EXPECT_TRUE(IsWindow(hwnd()));
}

TEST_F(FrameWindow, DestroyingTheWindowTellsTheProcedureOnce) {
  open();
  platform::closeFrameWindow(window);
  EXPECT_FALSE(IsWindow(hwnd()));
  window = nullptr;
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].kind, platform::WindowMessageKind::destroy);
}

// --- The entry box ------------------------------------------------------------------------------

class CountingListener : public platform::TextEntryListener {
 public:
  void textEntryFinished(platform::PlatformTextEntry* finished) override {
    ++calls;
    char buffer[256];
    finished->getText(buffer, sizeof(buffer));
    texts.push_back(buffer);
    if (throwOnce) {
      throwOnce = false;
      throw std::runtime_error("the field could not take the text");
    }
    if (destroyOnFinish) {
      finished->destroy();
      entry = nullptr;
    }
  }
  int calls = 0;
  bool destroyOnFinish = true;
  bool throwOnce = false;
  std::vector<std::string> texts;
  platform::PlatformTextEntry* entry = nullptr;
};

class EntryBox : public FrameWindow {
 protected:
  EntryBox() {
    font = platform::createFont(logicalFont());
    brush = platform::createSolidBrush(platform::makeColor(0, 0, 0));
  }
  ~EntryBox() override {
    if (listener.entry != nullptr) listener.entry->destroy();
    platform::deleteObject(font);
    platform::deleteObject(brush);
  }
  static platform::LogicalFont logicalFont() {
    platform::LogicalFont logical;
    logical.height = -11;
    std::strcpy(logical.faceName, "Arial");
    return logical;
  }
  void openBox(const char* text) {
    open();
    platform::TextEntryRequest request;
    request.rect = CViewRect(20, 30, 80, 54);
    request.text = text;
    request.alignment = 2;
    request.font = font;
    request.brush = brush;
    request.fontColor = platform::makeColor(0, 255, 0);
    request.backColor = platform::makeColor(0, 0, 0);
    listener.entry = platform::createTextEntry(window, request, &listener);
    ASSERT_NE(listener.entry, nullptr);
    box = GetWindow(hwnd(), GW_CHILD);
    ASSERT_NE(box, nullptr);
  }
  std::string boxText() const {
    char buffer[256] = {};
    GetWindowTextA(box, buffer, sizeof(buffer));
    return buffer;
  }

  platform::PlatformFont* font = nullptr;
  platform::PlatformBrush* brush = nullptr;
  CountingListener listener;
  HWND box = nullptr;
};

TEST_F(EntryBox, OpensOverTheFieldWithItsTextSelectedTheFocusAndItsFont) {
  openBox("0.50");
  char className[16] = {};
  GetClassNameA(box, className, sizeof(className));
  EXPECT_STREQ(className, "Edit");
  RECT rect{};
  GetWindowRect(box, &rect);
  MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&rect), 2);
  EXPECT_EQ(rect.left, 20);
  EXPECT_EQ(rect.top, 30);
  EXPECT_EQ(rect.right, 80);
  EXPECT_EQ(rect.bottom, 54);
  EXPECT_EQ(boxText(), "0.50");
  DWORD start = 1, end = 0;
  SendMessageA(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 4u);
  EXPECT_EQ(GetFocus(), box);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(box, WM_GETFONT, 0, 0)),
            platform::win32::toHandle(font));
  EXPECT_NE(GetWindowLongA(box, GWL_STYLE) & ES_RIGHT, 0);
  EXPECT_EQ(SendMessageA(box, WM_GETDLGCODE, 0, 0), LRESULT(DLGC_WANTALLKEYS));
}

TEST_F(EntryBox, ColourRequestsAreAnsweredWithTheBoxsOwnColours) {
  openBox("1");
  HDC device = GetDC(box);
  const LRESULT answer = SendMessageA(hwnd(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(device),
                                      reinterpret_cast<LPARAM>(box));
  EXPECT_EQ(reinterpret_cast<HBRUSH>(answer), platform::win32::toHandle(brush));
  EXPECT_EQ(GetTextColor(device), RGB(0, 255, 0));
  EXPECT_EQ(GetBkColor(device), RGB(0, 0, 0));
  ReleaseDC(box, device);
}

TEST_F(EntryBox, EnterFinishesOnceWithTheTypedText) {
  openBox("0.50");
  SetWindowTextA(box, "250");
  SendMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(listener.calls, 1);
  EXPECT_THAT(listener.texts, ::testing::ElementsAre("250"));
  EXPECT_EQ(GetWindow(hwnd(), GW_CHILD), nullptr) << "destroying the box in the listener closes it";
}

TEST_F(EntryBox, EscapePutsTheFirstTextBackAndFinishes) {
  openBox("0.50");
  SetWindowTextA(box, "9");
  SendMessageA(box, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_THAT(listener.texts, ::testing::ElementsAre("0.50"));
}

TEST_F(EntryBox, LosingTheFocusFinishes) {
  openBox("7");
  SetFocus(parent);
  EXPECT_EQ(listener.calls, 1);
}

// The box's notifications of losing the focus (EN_KILLFOCUS) that reached its parent.
int focusLossNotices = 0;
WNDPROC parentProcedure = nullptr;

LRESULT CALLBACK noticeCountingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == EN_KILLFOCUS) ++focusLossNotices;
  return CallWindowProcA(parentProcedure, window, message, wParam, lParam);
}

// A listener that fails while an entry finishes: the C++ exception ends inside the box's
// procedure, the message that set it off returns, the box has had the message once, and it goes
// on working.
TEST_F(EntryBox, AnExceptionFromTheListenerStaysOnOurSideOfWindows) {
  const struct {
    const char* what;
    std::function<void(HWND box, HWND parent)> finish;
    const char* reported;
  } cases[] = {
      {"Enter", [](HWND box, HWND) { SendMessageA(box, WM_KEYDOWN, VK_RETURN, 0); }, "250"},
      {"Escape", [](HWND box, HWND) { SendMessageA(box, WM_KEYDOWN, VK_ESCAPE, 0); }, "0.50"},
      {"the focus going", [](HWND, HWND parent) { SetFocus(parent); }, "250"},
  };
  for (const auto& failing : cases) {
    listener = CountingListener();
    listener.destroyOnFinish = false;
    listener.throwOnce = true;
    openBox("0.50");
    focusLossNotices = 0;
    parentProcedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&noticeCountingProcedure)));
    SetWindowTextA(box, "250");

    failing.finish(box, parent);
    EXPECT_THAT(listener.texts, ::testing::ElementsAre(failing.reported)) << failing.what;
    EXPECT_TRUE(IsWindow(box)) << failing.what;
    EXPECT_EQ(focusLossNotices, GetFocus() == box ? 0 : 1) << failing.what;
    // Still subclassed, and still a box: it answers, takes text, and finishes again.
    EXPECT_EQ(SendMessageA(box, WM_GETDLGCODE, 0, 0), LRESULT(DLGC_WANTALLKEYS)) << failing.what;
    SetWindowTextA(box, "7");
    EXPECT_EQ(boxText(), "7") << failing.what;
    SendMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(listener.calls, 2) << failing.what;

    SetWindowLongPtrA(hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(parentProcedure));
    listener.entry->destroy();
    listener.entry = nullptr;
    platform::closeFrameWindow(window);
    window = nullptr;
  }
}

TEST_F(EntryBox, DestroyingTheFocusedBoxDoesNotCallTheListener) {
  openBox("7");
  ASSERT_EQ(GetFocus(), box);
  listener.entry->destroy();
  listener.entry = nullptr;
  EXPECT_EQ(listener.calls, 0);
  EXPECT_FALSE(IsWindow(box));
}

TEST_F(EntryBox, ABoxWhoseWindowWentWithItsParentReportsNothingAndKeepsItsText) {
  listener.destroyOnFinish = false;
  openBox("42");
  platform::closeFrameWindow(window);  // the frame's window goes before its views
  window = nullptr;
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(listener.calls, 0);
  char buffer[8];
  EXPECT_EQ(listener.entry->getText(buffer, sizeof(buffer)), 2);
  EXPECT_STREQ(buffer, "42");
  listener.entry->destroy();
  listener.entry = nullptr;
}

TEST_F(EntryBox, TheHostDestroyingItsWindowWhileTheBoxIsOpenLeavesNothingToCrashOn) {
  listener.destroyOnFinish = false;
  openBox("42");
  DestroyWindow(parent);  // the host's window, and with it the frame's and the box
  parent = nullptr;
  EXPECT_FALSE(IsWindow(hwnd()));
  EXPECT_FALSE(IsWindow(box));
  listener.entry->destroy();
  listener.entry = nullptr;
}

// --- OLE
// ------------------------------------------------------------------------------------------

TEST(Win32Ole, InitialisationIsPairedOnlyWhenItSucceeded) {
  std::thread([] {
    EXPECT_TRUE(platform::joinDragAndDrop());  // S_OK
    EXPECT_TRUE(platform::joinDragAndDrop());  // S_FALSE: already, and counted
    platform::leaveDragAndDrop();
    platform::leaveDragAndDrop();
  }).join();
  std::thread([] {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    EXPECT_FALSE(platform::joinDragAndDrop()) << "a thread of the other COM model cannot have OLE";
    CoUninitialize();
  }).join();
}

class RecordingHandler : public platform::DropTargetHandler {
 public:
  uint32_t dragEnter(platform::DragData* data) override {
    calls.push_back("enter");
    sawText = data != nullptr && data->hasText();
    files = data != nullptr ? data->getFileCount() : -2;
    return platform::kDropEffectMove;
  }
  uint32_t dragOver(uint32_t) override {
    calls.push_back("over");
    return platform::kDropEffectMove;
  }
  void dragLeave() override { calls.push_back("leave"); }
  uint32_t drop(platform::DragData*, uint32_t) override {
    calls.push_back("drop");
    return platform::kDropEffectNone;
  }
  std::vector<std::string> calls;
  bool sawText = false;
  int32_t files = -2;
};

// A file list of `count` names as Explorer offers it (CF_HDROP).
class FileListData final : public StubDataObject {
 public:
  explicit FileListData(int count) : count(count) {}

 protected:
  std::optional<std::string> contents(CLIPFORMAT format) override {
    if (format != CF_HDROP) return std::nullopt;
    DROPFILES header{};
    header.pFiles = sizeof(DROPFILES);
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
    for (int i = 0; i < count; ++i) bytes += "C:\\file" + std::to_string(i) + ".wav" + '\0';
    return bytes + '\0';
  }

 private:
  int count;
};

TEST(Win32DropTarget, HandsTheDragToTheHandlerWithTheDataRead) {
  RecordingHandler handler;
  auto* target = new platform::win32::Win32DropTarget(&handler);
  FileListData threeFiles(3);
  DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  EXPECT_EQ(target->DragEnter(&threeFiles, MK_LBUTTON, POINTL{0, 0}, &effect), S_OK);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_MOVE));
  EXPECT_FALSE(handler.sawText);
  EXPECT_EQ(handler.files, 3);
  EXPECT_EQ(target->DragOver(MK_LBUTTON, POINTL{1, 1}, &effect), S_OK);
  EXPECT_EQ(target->Drop(&threeFiles, 0, POINTL{1, 1}, &effect), S_OK);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
  EXPECT_THAT(handler.calls, ::testing::ElementsAre("enter", "over", "drop"));
  EXPECT_EQ(target->DragEnter(&threeFiles, 0, POINTL{0, 0}, nullptr), E_INVALIDARG);
  target->Release();
}

// A handler that throws from the call named in `failing`, once.
class FailingHandler : public platform::DropTargetHandler {
 public:
  uint32_t dragEnter(platform::DragData*) override {
    call("enter");
    return platform::kDropEffectMove;
  }
  uint32_t dragOver(uint32_t) override {
    call("over");
    return platform::kDropEffectMove;
  }
  void dragLeave() override { call("leave"); }
  uint32_t drop(platform::DragData*, uint32_t) override {
    call("drop");
    return platform::kDropEffectMove;
  }
  std::string failing;

 private:
  void call(const std::string& name) {
    if (name != failing) return;
    failing.clear();
    throw std::runtime_error("the view under the drag failed at " + name);
  }
};

// Text whose references the drop target takes are counted.
class CountedTextData final : public StubDataObject {
 public:
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++held + 1); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--held + 1); }
  long held = 0;  // the references beyond the test's own

 protected:
  std::optional<std::string> contents(CLIPFORMAT format) override {
    if (format != CF_TEXT) return std::nullopt;
    return std::string("0.75", 5);
  }
};

// A C++ exception from the handler ends in the COM method: it answers E_UNEXPECTED, shows no
// effect, keeps no reference to the data of a drag that failed to enter or that ended, and the
// target serves the next drag.
TEST(Win32DropTarget, AnExceptionFromTheHandlerStaysOnOurSideOfOle) {
  constexpr DWORD kOffered = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  // The calls of a drag as OLE makes them; the last one fails.
  const std::vector<std::vector<std::string>> drags = {
      {"enter"}, {"enter", "over"}, {"enter", "leave"}, {"enter", "over", "drop"}};
  for (const std::vector<std::string>& drag : drags) {
    const std::string& failing = drag.back();
    FailingHandler handler;
    auto* target = new platform::win32::Win32DropTarget(&handler);
    CountedTextData data;
    const auto call = [&](const std::string& name, DWORD* effect) -> HRESULT {
      if (name == "enter") return target->DragEnter(&data, MK_LBUTTON, POINTL{1, 1}, effect);
      if (name == "over") return target->DragOver(MK_LBUTTON, POINTL{2, 2}, effect);
      if (name == "leave") return target->DragLeave();
      return target->Drop(&data, 0, POINTL{2, 2}, effect);
    };
    for (const std::string& name : drag) {
      handler.failing = name == failing ? failing : "";
      DWORD effect = kOffered;
      const HRESULT result = call(name, &effect);
      if (name != failing) {
        ASSERT_EQ(result, S_OK) << failing;
        continue;
      }
      EXPECT_EQ(result, E_UNEXPECTED) << failing;
      if (name != "leave") {
        EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE)) << failing;
      }
    }
    // A drag that failed to enter, or that ended, holds no reference to its data.
    if (failing != "over") {
      EXPECT_EQ(data.held, 0) << failing;
    }

    // The next drag is served as if nothing had happened.
    DWORD effect = kOffered;
    EXPECT_EQ(target->DragEnter(&data, MK_LBUTTON, POINTL{1, 1}, &effect), S_OK) << failing;
    EXPECT_EQ(effect, DWORD(DROPEFFECT_MOVE)) << failing;
    effect = kOffered;
    EXPECT_EQ(target->Drop(&data, 0, POINTL{1, 1}, &effect), S_OK) << failing;
    EXPECT_EQ(effect, DWORD(DROPEFFECT_MOVE)) << failing;
    EXPECT_EQ(data.held, 0) << failing;
    EXPECT_EQ(target->Release(), 0u) << failing;
  }
}

// OLE may hold the target after the window was revoked (a drag still in progress): it lives on
// until its last reference goes and reaches no handler any more.
TEST(Win32DropTarget, OutlivesItsRevocationAndReachesNothingAfterIt) {
  RecordingHandler handler;
  auto* target = new platform::win32::Win32DropTarget(&handler);
  target->AddRef();  // what a drag in progress holds
  target->detach();  // the window was revoked
  EXPECT_EQ(target->Release(), 1u);
  FileListData oneFile(1);
  DWORD effect = DROPEFFECT_MOVE;
  EXPECT_EQ(target->DragEnter(&oneFile, MK_LBUTTON, POINTL{0, 0}, &effect), S_OK);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
  EXPECT_EQ(target->DragLeave(), S_OK);
  EXPECT_TRUE(handler.calls.empty());
  IUnknown* unknown = nullptr;
  EXPECT_EQ(target->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  EXPECT_EQ(unknown->Release(), 1u);
  IUnknown* other = reinterpret_cast<IUnknown*>(0x1);
  EXPECT_EQ(target->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&other)),
            E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(target->Release(), 0u);
}

TEST(Win32DropTarget, RegistrationNeedsOleAndAWindow) {
  ASSERT_TRUE(platform::joinDragAndDrop());
  RecordingHandler handler;
  HWND window = CreateWindowExA(0, "STATIC", "drop", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
  EXPECT_FALSE(platform::registerDropTarget(nullptr, &handler));
  EXPECT_FALSE(platform::registerDropTarget(window, nullptr));
  EXPECT_TRUE(platform::registerDropTarget(window, &handler));
  auto* second = new platform::win32::Win32DropTarget(&handler);
  EXPECT_EQ(RegisterDragDrop(window, second), DRAGDROP_E_ALREADYREGISTERED);
  second->Release();
  platform::revokeDropTarget(window);
  EXPECT_EQ(RevokeDragDrop(window), DRAGDROP_E_NOTREGISTERED);
  platform::revokeDropTarget(window);  // twice is harmless
  DestroyWindow(window);
  platform::leaveDragAndDrop();
}

// --- A frame in a real window ---------------------------------------------------------------

LRESULT CALLBACK plainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// A visible top-level window of a plain class at (x, y) on the screen: presses and OLE's search
// for the window under the pointer find it as they find a host's window.
HWND plainWindow(int x, int y, int width, int height) {
  static const bool registered = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = plainProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.lpszClassName = "Win32LayerTestHost";
    return RegisterClassA(&windowClass) != 0;
  }();
  if (!registered) return nullptr;
  return CreateWindowExA(0, "Win32LayerTestHost", "host", WS_POPUP | WS_VISIBLE, x, y, width,
                         height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// Dispatches this thread's messages until `done` answers true or `milliseconds` have passed;
// answers `done`'s last answer.
bool pumpUntil(const std::function<bool()>& done, int milliseconds) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    if (done()) return true;
    if (GetTickCount() - start >= DWORD(milliseconds)) return false;
    Sleep(5);
  }
}

void pumpFor(int milliseconds) {
  pumpUntil([] { return false; }, milliseconds);
}

// A view that notes every drag call it gets: which, where (in its parent's coordinates, here the
// frame's), and whether the drag was one item of text.
class DragView : public gui::CView {
 public:
  explicit DragView(const CViewRect& size) : gui::CView(size) {}

  struct Call {
    std::string name;
    CViewPoint where;
    bool oneText;
  };

  void onDragEnter(gui::CDrawContext*, gui::CDragContainer* drag,
                   const CViewPoint& where) override {
    note("enter", drag, where);
  }
  void onDragMove(gui::CDrawContext*, gui::CDragContainer* drag, const CViewPoint& where) override {
    note("move", drag, where);
  }
  void onDragLeave(gui::CDrawContext*, gui::CDragContainer* drag,
                   const CViewPoint& where) override {
    note("leave", drag, where);
  }
  bool onDrop(gui::CDrawContext*, gui::CDragContainer* drag, const CViewPoint& where) override {
    note("drop", drag, where);
    return true;
  }

  std::string names() const {
    std::string text;
    for (const Call& call : calls) text += call.name + " ";
    return text;
  }

  std::vector<Call> calls;

 private:
  void note(const char* name, gui::CDragContainer* drag, const CViewPoint& where) {
    const bool oneText = drag != nullptr && drag->getCount() == 1 && drag->getData() != nullptr &&
                         drag->getData()->hasText();
    calls.push_back({name, where, oneText});
  }
};

// A view that draws nothing, or throws while it draws.
class FailingView : public gui::CView {
 public:
  explicit FailingView(const CViewRect& size) : gui::CView(size) {}
  void draw(gui::CDrawContext*) override {
    ++draws;
    setDirty(false);
    if (throws) throw std::runtime_error("the view failed to draw");
  }
  int draws = 0;
  bool throws = false;
};

// A frame without an editor filling a host's window on the screen, as the editor's frame does.
class FrameOnScreen : public ::testing::Test {
 protected:
  static constexpr int kX = 60;
  static constexpr int kY = 80;
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 120;

  FrameOnScreen() {
    oleInitialized = SUCCEEDED(OleInitialize(nullptr));
    host = plainWindow(kX, kY, kWidth, kHeight);
    SetForegroundWindow(host);
    frame = new gui::CFrame(CViewRect(0, 0, kWidth, kHeight), host, nullptr);
    pumpFor(100);
  }
  ~FrameOnScreen() override {
    delete frame;
    DestroyWindow(host);
    pumpFor(20);
    if (oleInitialized) OleUninitialize();
  }
  HWND frameWindow() const { return static_cast<HWND>(frame->getNativeWindow()); }
  POINT toScreen(const CViewPoint& point) const {
    POINT screen{point.x, point.y};
    ClientToScreen(frameWindow(), &screen);
    return screen;
  }

  bool oleInitialized = false;
  HWND host = nullptr;
  gui::CFrame* frame = nullptr;
};

// Text dragged from another window over one of two views, with OLE's DoDragDrop and the pointer
// moved by real input: the frame's drop target hands the drag to the view under the pointer,
// which is told of its entry, moves and drop, with the text, at points inside it in the frame's
// coordinates; the other view is told nothing.
TEST_F(FrameOnScreen, ADragReachesTheViewUnderThePointerAndNoOther) {
  ASSERT_NE(frameWindow(), nullptr);
  DragView* left = new DragView(CViewRect(10, 10, 140, 110));
  DragView* right = new DragView(CViewRect(160, 10, 290, 110));
  frame->addView(left);
  frame->addView(right);
  // Another application's window below the frame, where the drags start.
  HWND source = plainWindow(kX + 100, kY + kHeight + 80, 100, 60);
  ASSERT_NE(source, nullptr);
  pumpFor(100);

  for (DragView* target : {left, right}) {
    DragView* other = target == left ? right : left;
    const char* which = target == left ? "left" : "right";
    left->calls.clear();
    right->calls.clear();
    TextDataObject data("0.75");
    RecordingDropSource dropSource;
    RECT sourceRect{};
    GetWindowRect(source, &sourceRect);
    const POINT start{(sourceRect.left + sourceRect.right) / 2,
                      (sourceRect.top + sourceRect.bottom) / 2};
    const CViewRect& area = target->getViewSize();
    const POINT over = toScreen(CViewPoint((area.left + area.right) / 2, area.top + 40));
    // Straight below the view and outside the frame: from there the pointer goes straight up
    // into the view, past the frame's empty bottom strip, and never over the other view.
    const POINT below{over.x, toScreen(CViewPoint(0, kHeight)).y + 30};
    std::atomic<bool> pressed{false};
    InputDriver driver([&] {
      InputDriver::moveTo(start.x, start.y);
      InputDriver::pressLeft();
      pressed.store(true);
      InputDriver::pause(150);
      for (int step = 1; step <= 8; ++step) {
        InputDriver::moveTo(start.x + (below.x - start.x) * step / 8,
                            start.y + (below.y - start.y) * step / 8);
        InputDriver::pause(20);
      }
      for (int step = 1; step <= 8; ++step) {
        InputDriver::moveTo(below.x, below.y + (over.y - below.y) * step / 8);
        InputDriver::pause(20);
      }
      InputDriver::pause(100);
      InputDriver::moveTo(over.x + 3, over.y + 2);
      InputDriver::pause(100);
      InputDriver::releaseLeft();
    });
    ASSERT_TRUE(pumpUntil([&] { return pressed.load(); }, 10000)) << which;
    pumpFor(60);
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT result =
        DoDragDrop(&data, &dropSource, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
    ASSERT_TRUE(pumpUntil([&] { return driver.done(); }, 10000)) << which;

    EXPECT_EQ(result, DRAGDROP_S_DROP) << which;
    EXPECT_TRUE(data.requestedFormats.count(CF_TEXT)) << which;
    EXPECT_TRUE(dropSource.effects.count(DROPEFFECT_MOVE)) << which;
    EXPECT_TRUE(other->calls.empty()) << which << ": the other view got " << other->names();
    const std::vector<DragView::Call>& calls = target->calls;
    ASSERT_GE(calls.size(), 4u) << which << ": " << target->names();
    EXPECT_EQ(calls.front().name, "enter") << which << ": " << target->names();
    EXPECT_EQ(calls[calls.size() - 2].name, "drop") << which << ": " << target->names();
    EXPECT_EQ(calls.back().name, "leave") << which << ": " << target->names();
    for (size_t i = 1; i + 2 < calls.size(); ++i) {
      EXPECT_EQ(calls[i].name, "move") << which << ": " << target->names();
    }
    for (const DragView::Call& call : calls) {
      EXPECT_TRUE(call.oneText) << which << " " << call.name;
      EXPECT_TRUE(area.pointInside(call.where))
          << which << " " << call.name << " at " << call.where.x << ", " << call.where.y;
    }
  }
  DestroyWindow(source);
}

// A view that throws while the frame paints: the paint the frame began is ended all the same,
// and the frame paints again afterwards.
TEST_F(FrameOnScreen, AViewThatThrowsWhileDrawingLeavesNoPaintOpen) {
  ASSERT_NE(frameWindow(), nullptr);
  FailingView* view = new FailingView(CViewRect(10, 10, 140, 110));
  frame->addView(view);
  repaint(frameWindow());  // the back buffer and what the system makes on first use
  view->throws = true;
  // A failed paint leaves the view's clip rectangle on the back buffer; the next paint draws the
  // background under it, and the back buffer's device takes its clip region then (the layer
  // selects a clip rectangle when something is first drawn under it).
  repaint(frameWindow());
  const int drawsBefore = view->draws;
  const GuiObjects before = GuiObjects::now();
  for (int i = 0; i < 10; ++i) {
    repaint(frameWindow());
    EXPECT_FALSE(hasUpdateRegion(frameWindow()));
  }
  const GuiObjects after = GuiObjects::now();
  EXPECT_EQ(view->draws, drawsBefore + 10);
  EXPECT_EQ(after.gdi(), before.gdi()) << after.changesSince(before);
  view->throws = false;
  repaint(frameWindow());
  EXPECT_EQ(view->draws, drawsBefore + 11);
}

}  // namespace
