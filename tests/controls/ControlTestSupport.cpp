/*
 * Builds the shared test helpers: a frame in a headless window with a mock editor and manual time,
 * PNG resources made from a pixel function, an off-screen canvas read back as 0xRRGGBB, and key
 * events. The fixture resets the raster input both on setup and teardown and gives the clock back
 * to the system at the end, so one test's input and time do not reach the next.
 */
#include "tests/controls/ControlTestSupport.h"

#include "gui/platform/Platform.h"
#include "gui/platform/raster/PngWriter.h"
#include "gui/platform/raster/RasterClock.h"
#include "gui/platform/raster/RasterInput.h"

namespace controls_test {

using gui::CViewPoint;
using gui::raster::InputStep;

FrameFixture::FrameFixture() {
  gui::raster::RasterInput::reset();
  // Time starts at 100000 and moves only when a test advances it.
  gui::raster::RasterClock::useManualTime(100000);
  host = std::make_unique<gui::raster::HeadlessWindow>(kWidth, kHeight, CViewPoint(30, 40));
  frame = new gui::CFrame(gui::CViewRect(0, 0, kWidth, kHeight), host->handle(), &editor);
}

FrameFixture::~FrameFixture() {
  // The frame, made on the host's handle, is released before the host window is destroyed.
  if (frame != nullptr) frame->dropReference();
  host.reset();
  gui::raster::RasterInput::reset();
  gui::raster::RasterClock::useSystemTime();
}

gui::raster::HeadlessWindow& FrameFixture::window() { return *host->getChild(); }

void FrameFixture::dragLeft(const std::vector<CViewPoint>& points,
                            gui::MouseButtonState modifiers) {
  std::vector<InputStep> path;
  for (const CViewPoint& point : points) path.push_back({point, gui::kLeftButton | modifiers});
  // The last step repeats the final point without the left button, which is the release; points
  // must hold at least one point.
  path.push_back({points.back(), modifiers});
  window().drag(path);
}

ResourceImage::ResourceImage(int32_t id, int32_t width, int32_t height,
                             const std::function<uint32_t(int32_t, int32_t)>& pixel)
    : id(id) {
  gui::platform::PlatformImage* image = gui::platform::createImage(width, height);
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = gui::platform::imagePixelRow(image, y);
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t rgb = pixel(x, y);
      // The platform image takes each pixel as blue, green, red, alpha bytes: 0x112233 is written
      // 0x33, 0x22, 0x11, 255.
      row[4 * x + 0] = uint8_t(rgb);
      row[4 * x + 1] = uint8_t(rgb >> 8);
      row[4 * x + 2] = uint8_t(rgb >> 16);
      row[4 * x + 3] = 255;
    }
  }
  bytes = gui::raster::encodePng(*image);
  gui::platform::deleteObject(image);
  gui::platform::overrideLibraryResource(id, bytes.data(), bytes.size());
}

// Null with size 0 removes the resource override when the object dies.
ResourceImage::~ResourceImage() { gui::platform::overrideLibraryResource(id, nullptr, 0); }

gui::CBitmap* ResourceImage::load() const { return new gui::CBitmap(id); }

Canvas::Canvas(gui::CFrame* frame, int32_t width, int32_t height, uint32_t fill)
    : surface(new gui::COffscreenContext(
          frame, width, height,
          gui::CRgbColor(uint8_t(fill >> 16), uint8_t(fill >> 8), uint8_t(fill), 255))) {}

Canvas::~Canvas() { surface->dropReference(); }

uint32_t Canvas::at(int32_t x, int32_t y) const {
  return toRgb(surface->getImage()->colorAt(x, y));
}

uint32_t toRgb(uint32_t platformColor) {
  // Swaps the low and third bytes and drops the top one: platform 0xFF0000FF, red in the low byte,
  // gives 0xFF0000.
  return ((platformColor & 0xFF) << 16) | (platformColor & 0xFF00) | ((platformColor >> 16) & 0xFF);
}

gui::KeyEvent virtualKey(uint8_t virt, uint8_t modifier) {
  gui::KeyEvent key{};
  key.virt = virt;
  key.modifier = modifier;
  return key;
}

gui::KeyEvent characterKey(char character) {
  gui::KeyEvent key{};
  // Going through unsigned char keeps a byte above 127 positive: '\xE9' becomes 233.
  key.character = static_cast<unsigned char>(character);
  return key;
}

}  // namespace controls_test
