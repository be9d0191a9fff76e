// Bitmaps: loading PNG resources (good, foreign, corrupt, truncated, absurd), disposal, and the
// drawing paths that the pixel table does not cover.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "gui/CBitmap.h"
#include "gui/CDrawContext.h"
#include "gui/COffscreenContext.h"
#include "gui/platform/Platform.h"
#include "tests/gui/PixelCases.h"
#include "tests/gui/PngEncoder.h"

using gui::CBitmap;
using gui::CDrawContext;
using gui::CViewPoint;
using gui::CViewRect;
using gui::platform::makeColor;

namespace {

// Every test loads its PNG under this one id, so each call to load replaces the bytes that a later
// loadFromResource(kId) will read.
constexpr int kId = 970;

// Feeds PNG bytes to the platform through a resource override and keeps every bitmap made, so each
// is released at the end of the test, after all its assertions have run.
class BitmapLoading : public ::testing::Test {
 protected:
  // Overrides are process-wide, so clearing them here keeps one test's bytes from being found by
  // the next test's loads of the same id.
  ~BitmapLoading() override { gui::platform::clearLibraryResourceOverrides(); }

  // The bytes are kept in png because the override gets only a pointer and a size; they must stay
  // alive for a later loadFromResource(kId) in the same test. Another load replaces both png and
  // the override.
  CBitmap* load(std::vector<uint8_t> bytes) {
    png = std::move(bytes);
    gui::platform::overrideLibraryResource(kId, png.data(), png.size());
    // The deleter drops the reference the bitmap was created with rather than calling delete; a
    // captureless lambda converts to the plain function pointer type of the deleter.
    bitmaps.emplace_back(new CBitmap(kId), [](CBitmap* b) { b->dropReference(); });
    return bitmaps.back().get();
  }

  // Returns the four bytes of pixel (x, y): the platform's row pointer for y plus x times four.
  // The tests read index 3 as alpha and 0 to 2 as the colour channels.
  static const uint8_t* pixel(CBitmap* bitmap, int x, int y) {
    return gui::platform::imagePixelRow(bitmap->getHandle(), y) + x * 4;
  }

  std::vector<uint8_t> png;
  std::vector<std::unique_ptr<CBitmap, void (*)(CBitmap*)>> bitmaps;
};

// Each channel varies with x or y, so swapped rows or columns show; the values wrap as uint8_t.
// For (2, 1) the pixel is {6, 1, 3, 254}.
std::vector<uint8_t> gradient(int width, int height, testpng::ColorType type) {
  testpng::PngRecipe recipe;
  recipe.width = width;
  recipe.height = height;
  recipe.colorType = type;
  recipe.pixel = [](int x, int y) {
    return testpng::Rgba{uint8_t(x * 3), uint8_t(y), uint8_t(x + y), uint8_t(255 - y)};
  };
  return testpng::encode(recipe);
}

TEST_F(BitmapLoading, AKnobStripLoadsWithItsSize) {
  // Alpha in row y is uint8_t(255 - y), so for the last row, 3903, the expected alpha is 255 - 63
  // = 192, the same value the check below computes with the modulo.
  CBitmap* strip = load(gradient(64, 3904, testpng::ColorType::rgba));
  EXPECT_EQ(strip->getWidth(), 64);
  EXPECT_EQ(strip->getHeight(), 3904);
  EXPECT_TRUE(strip->isAlphaBlended());
  EXPECT_EQ(strip->getResourceId(), kId);
  // The last row of the image is the last row handed out (the image stands upright).
  EXPECT_EQ(pixel(strip, 0, 3903)[3], uint8_t(255 - 3903 % 256));
}

// No test here overrides resource 4242, so construction finds nothing: the bitmap stays 0 x 0 with
// no handle, and it reports white with alpha 0 as its transparent colour.
TEST_F(BitmapLoading, AMissingResourceGivesAnEmptyBitmap) {
  auto* bitmap = new CBitmap(4242);
  EXPECT_EQ(bitmap->getWidth(), 0);
  EXPECT_EQ(bitmap->getHeight(), 0);
  EXPECT_EQ(bitmap->getHandle(), nullptr);
  EXPECT_FALSE(bitmap->loadFromResource(4242));
  EXPECT_EQ(bitmap->getTransparentColor(), gui::CRgbColor(255, 255, 255, 0));
  bitmap->dropReference();
}

// sizeof(text) counts the terminating zero, so the resource holds the words followed by one zero
// byte.
TEST_F(BitmapLoading, DataThatIsNotAPngGivesSizeZeroWithoutFailing) {
  const char text[] = "this is not a PNG file at all, just some words";
  CBitmap* bitmap = load(std::vector<uint8_t>(text, text + sizeof(text)));
  EXPECT_EQ(bitmap->getWidth(), 0);
  EXPECT_EQ(bitmap->getHandle(), nullptr);
  EXPECT_TRUE(bitmap->isAlphaBlended());
  EXPECT_TRUE(bitmap->loadFromResource(kId));  // a PNG resource that fails still answers true
}

// Half of an encoded 64 x 256 image: decoding stops partway but keeps the width and the handle,
// with the rows already read premultiplied and the unread rows all zero.
TEST_F(BitmapLoading, ATruncatedPngKeepsTheRowsReadSoFarPremultiplied) {
  testpng::PngRecipe recipe;
  recipe.width = 64;
  recipe.height = 256;
  recipe.pixel = [](int x, int y) {
    // Noise, so that the compressed data grows with the rows.
    const unsigned v = unsigned(x * 7919 + y * 104729) * 2654435761u;
    // Alpha is 128, so after premultiplying no colour channel may exceed 128; the checks below
    // rely on this.
    return testpng::Rgba{uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24), 128};
  };
  std::vector<uint8_t> whole = testpng::encode(recipe);
  // Keeps only the first half of the encoded bytes, so the compressed rows end early.
  whole.resize(whole.size() / 2);
  CBitmap* bitmap = load(whole);
  ASSERT_EQ(bitmap->getWidth(), 64);
  ASSERT_NE(bitmap->getHandle(), nullptr);
  // The first rows are there and premultiplied (no channel above alpha); the last is empty.
  const uint8_t* first = pixel(bitmap, 3, 0);
  EXPECT_EQ(first[3], 128);
  EXPECT_LE(first[0], 128);
  EXPECT_LE(first[1], 128);
  EXPECT_LE(first[2], 128);
  const uint8_t* last = pixel(bitmap, 3, 255);
  EXPECT_EQ(last[0] | last[1] | last[2] | last[3], 0);
}

// Two sweeps over a 16 x 16 rgb file. The first flips bits in one byte every 7 bytes, starting at
// 8 so the 8-byte PNG signature stays intact. The second cuts the file to lengths 0, 5, 10 and so
// on. Every load must return, and no damaged file may report a width above 16.
TEST_F(BitmapLoading, CorruptDataNeverCrashes) {
  const std::vector<uint8_t> good = gradient(16, 16, testpng::ColorType::rgb);
  for (size_t at = 8; at < good.size(); at += 7) {
    std::vector<uint8_t> bad = good;
    bad[at] ^= 0x5A;
    CBitmap* bitmap = load(bad);
    EXPECT_LE(bitmap->getWidth(), 16);
  }
  for (size_t length = 0; length < good.size(); length += 5) {
    // A cut copy only has to load without crashing; the fixture still releases each one.
    load(std::vector<uint8_t>(good.begin(), good.begin() + long(length)));
  }
}

// A header that claims an oversized width leaves the bitmap 0 x 0 instead of loading it.
TEST_F(BitmapLoading, AnAbsurdHeaderGivesSizeZero) {
  std::vector<uint8_t> bytes = gradient(2, 2, testpng::ColorType::rgb);
  // IHDR width at offset 16: 100000, with the chunk's CRC left wrong on purpose too.
  const uint8_t huge[4] = {0x00, 0x01, 0x86, 0xA0};
  // Offset 16 is where IHDR's width starts: the 8 signature bytes, then the chunk's 4 length bytes
  // and 4 type bytes come first.
  std::memcpy(bytes.data() + 16, huge, 4);
  CBitmap* bitmap = load(bytes);
  EXPECT_EQ(bitmap->getWidth(), 0);
  EXPECT_EQ(bitmap->getHeight(), 0);
}

// dispose empties the bitmap and turns alpha blending back on. Drawing the empty bitmap in any of
// the three ways leaves the surface alone, loadFromResource restores it from kId, and a failed
// loadFromPath empties it again.
TEST_F(BitmapLoading, DisposeEmptiesTheBitmapAndReloadingWorks) {
  CBitmap* bitmap = load(gradient(8, 4, testpng::ColorType::rgb));
  bitmap->setAlphaBlended(false);
  bitmap->dispose();
  EXPECT_EQ(bitmap->getWidth(), 0);
  EXPECT_EQ(bitmap->getHeight(), 0);
  EXPECT_TRUE(bitmap->isAlphaBlended());
  auto surface = pixelcases::seamSurfaceFactory()(10, 10, pixelcases::kBackground);
  CDrawContext context(nullptr, surface->device(), nullptr);
  bitmap->draw(&context, CViewRect(0, 0, 8, 4));
  bitmap->drawTransparent(&context, CViewRect(0, 0, 8, 4));
  bitmap->drawAlphaBlend(&context, CViewRect(0, 0, 8, 4), CViewPoint(), 255);
  EXPECT_EQ(surface->pixel(1, 1), pixelcases::kBackground);
  EXPECT_TRUE(bitmap->loadFromResource(kId));
  EXPECT_EQ(bitmap->getWidth(), 8);
  // A failed path load leaves the bitmap 0 wide even though it held a valid 8 x 4 image just
  // before.
  EXPECT_FALSE(bitmap->loadFromPath("/tmp/anything.png"));
  EXPECT_EQ(bitmap->getWidth(), 0);
}

// Afterwards the bitmap is as an untouched one loaded from the same bytes: the same settings, size
// and pixels, and it draws the same picture in every way.
TEST_F(BitmapLoading, DrawingWithoutAContextOrDeviceDoesNothing) {
  // Two bitmaps from the same bytes: one gets every draw call with a null context or a deviceless
  // one, the other gets none, so any side effect shows up as a difference.
  const std::vector<uint8_t> bytes = gradient(8, 4, testpng::ColorType::rgba);
  CBitmap* bitmap = load(bytes);
  CBitmap* untouched = load(bytes);
  CDrawContext noDevice(nullptr, nullptr, nullptr);
  for (bool blended : {true, false}) {
    bitmap->setAlphaBlended(blended);
    bitmap->draw(nullptr, CViewRect(0, 0, 8, 4));
    bitmap->draw(&noDevice, CViewRect(0, 0, 8, 4));
    bitmap->drawTransparent(nullptr, CViewRect(0, 0, 8, 4));
    bitmap->drawTransparent(&noDevice, CViewRect(0, 0, 8, 4));
    bitmap->drawAlphaBlend(nullptr, CViewRect(0, 0, 8, 4), CViewPoint(), 128);
    bitmap->drawAlphaBlend(&noDevice, CViewRect(0, 0, 8, 4), CViewPoint(), 128);
    EXPECT_EQ(bitmap->isAlphaBlended(), blended);
    EXPECT_EQ(bitmap->getTransparentColor(), untouched->getTransparentColor());
  }

  // Compares the raw image bytes through the handle, not what either bitmap would draw.
  ASSERT_EQ(bitmap->getWidth(), 8);
  ASSERT_EQ(bitmap->getHeight(), 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      ASSERT_EQ(std::memcmp(pixel(bitmap, x, y), pixel(untouched, x, y), 4), 0) << x << ", " << y;
    }
  }
  using Drawing = void (*)(CBitmap*, CDrawContext*);
  // Captureless lambdas convert to plain function pointers, so a single table drives the same call
  // on both bitmaps.
  const Drawing drawings[] = {
      [](CBitmap* b, CDrawContext* c) { b->draw(c, CViewRect(0, 0, 8, 4)); },
      [](CBitmap* b, CDrawContext* c) { b->drawTransparent(c, CViewRect(0, 0, 8, 4)); },
      [](CBitmap* b, CDrawContext* c) {
        b->drawAlphaBlend(c, CViewRect(0, 0, 8, 4), CViewPoint(), 128);
      },
  };
  for (bool blended : {true, false}) {
    bitmap->setAlphaBlended(blended);
    untouched->setAlphaBlended(blended);
    for (std::size_t d = 0; d < std::size(drawings); ++d) {
      SCOPED_TRACE(::testing::Message() << "blended " << blended << ", drawing " << d);
      auto drawn = pixelcases::seamSurfaceFactory()(8, 4, pixelcases::kBackground);
      auto expected = pixelcases::seamSurfaceFactory()(8, 4, pixelcases::kBackground);
      CDrawContext drawnContext(nullptr, drawn->device(), nullptr);
      CDrawContext expectedContext(nullptr, expected->device(), nullptr);
      drawings[d](bitmap, &drawnContext);
      drawings[d](untouched, &expectedContext);
      // Guards against a pass in which neither bitmap drew anything: the bottom-right pixel must
      // differ from the background.
      EXPECT_NE(drawn->pixel(7, 3), pixelcases::kBackground);
      for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x)
          ASSERT_EQ(drawn->pixel(x, y), expected->pixel(x, y)) << x << ", " << y;
      }
    }
  }
}

struct SizeCase {
  CViewRect destination;
  CViewPoint source;
};

// Cases: a destination whose right and bottom lie before its left and top, a source far beyond the
// 4 x 4 image, a negative source x, and a source y of INT32_MIN. None of them may change any pixel
// of the 12 x 12 surface, blended or not.
TEST_F(BitmapLoading, NegativeSizesAndFarSourcesDrawNothing) {
  CBitmap* bitmap = load(testpng::solid(4, 4, {255, 0, 0, 255}, testpng::ColorType::rgb));
  const SizeCase cases[] = {{{5, 5, 1, 1}, {0, 0}},
                            {{5, 5, 9, 9}, {100, 100}},
                            {{5, 5, 9, 9}, {-4, 0}},
                            {{5, 5, 9, 9}, {0, INT32_MIN}}};
  for (bool blended : {true, false}) {
    bitmap->setAlphaBlended(blended);
    for (const SizeCase& c : cases) {
      auto surface = pixelcases::seamSurfaceFactory()(12, 12, pixelcases::kBackground);
      CDrawContext context(nullptr, surface->device(), nullptr);
      bitmap->draw(&context, c.destination, c.source);
      bitmap->drawTransparent(&context, c.destination, c.source);
      for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) ASSERT_EQ(surface->pixel(x, y), pixelcases::kBackground);
      }
    }
  }
}

TEST_F(BitmapLoading, BitmapsDrawnBeforeAnyFrameStillBlend) {
  // The context wraps a bare surface, with no frame ever made; the draw still blends, and the
  // check expects green 254 where the image holds 255.
  CBitmap* bitmap = load(testpng::solid(4, 4, {0, 255, 0, 255}));
  auto surface = pixelcases::seamSurfaceFactory()(8, 8, pixelcases::kBackground);
  CDrawContext context(nullptr, surface->device(), nullptr);
  bitmap->draw(&context, CViewRect(0, 0, 4, 4));
  EXPECT_EQ(surface->pixel(1, 1), makeColor(0, 254, 0));
}

TEST_F(BitmapLoading, AnOffscreenDrawingIntoTheBitmapBlocksNothingElse) {
  // While an off-screen context draws straight into a bitmap, drawing that bitmap elsewhere
  // finds it busy and draws nothing rather than reading an image that is being written.
  CBitmap* bitmap = load(testpng::solid(4, 4, {0, 255, 0, 255}));
  auto surface = pixelcases::seamSurfaceFactory()(8, 8, pixelcases::kBackground);
  CDrawContext context(nullptr, surface->device(), nullptr);
  {
    // While this off-screen context exists the bitmap counts as busy, so the draw below leaves the
    // background; once the scope closes, the same draw works.
    gui::COffscreenContext inside(&context, bitmap, true);
    bitmap->draw(&context, CViewRect(0, 0, 4, 4));
    EXPECT_EQ(surface->pixel(1, 1), pixelcases::kBackground);
  }
  bitmap->draw(&context, CViewRect(0, 0, 4, 4));
  EXPECT_EQ(surface->pixel(1, 1), makeColor(0, 254, 0));
}

}  // namespace
