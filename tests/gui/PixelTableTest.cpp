// The shared pixel cases of drawing contexts and bitmaps, run through the platform's own drawing
// device: the raster backend in the Linux builds, GDI in the Windows builds (under Wine).

#include <gtest/gtest.h>

#include "gui/CBitmap.h"
#include "gui/platform/Platform.h"
#include "tests/gui/PixelCases.h"

namespace {

// Builds the gtest name for one case from its name in the table chosen by bitmaps; gtest accepts
// only letters, digits and underscores in parameter names, so every other character becomes an
// underscore: "fill rect" gives "fill_rect".
std::string caseName(const ::testing::TestParamInfo<size_t>& info, bool bitmaps) {
  std::string name = bitmaps ? pixelcases::bitmapValueCases()[info.param].name
                             : pixelcases::pixelCases()[info.param].name;
  for (char& c : name) {
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

class PlatformPixelCase : public ::testing::TestWithParam<size_t> {};

// Draws one table case through the platform's surfaces and reports each mismatch as its own
// non-fatal failure, so one run lists every differing pixel; an empty list passes.
TEST_P(PlatformPixelCase, MatchesEveryPixel) {
  const pixelcases::PixelCase& pixelCase = pixelcases::pixelCases()[GetParam()];
  const std::vector<std::string> mismatches =
      pixelcases::runPixelCase(pixelCase, pixelcases::seamSurfaceFactory());
  for (const std::string& mismatch : mismatches) ADD_FAILURE() << mismatch;
}

INSTANTIATE_TEST_SUITE_P(Table, PlatformPixelCase,
                         ::testing::Range(size_t(0), pixelcases::pixelCases().size()),
                         [](const auto& info) { return caseName(info, false); });

class DecodedPixelValue : public ::testing::TestWithParam<size_t> {};

TEST_P(DecodedPixelValue, IsStoredAsPremultipliedBlueGreenRedAlpha) {
  const pixelcases::BitmapValueCase c = pixelcases::bitmapValueCases()[GetParam()];
  // Makes resource 950 answer with this case's PNG bytes, so the bitmap built from 950 below
  // decodes them; the call with no bytes at the end undoes it.
  gui::platform::overrideLibraryResource(950, c.png.data(), c.png.size());
  auto* bitmap = new gui::CBitmap(950);
  ASSERT_NE(bitmap->getHandle(), nullptr);
  EXPECT_TRUE(bitmap->isAlphaBlended());
  const uint8_t* row = gui::platform::imagePixelRow(bitmap->getHandle(), c.y);
  ASSERT_NE(row, nullptr);
  // A row holds four bytes per pixel, so pixel x starts at byte x*4: x = 3 reads bytes 12 to 15,
  // checked below as blue, green, red, alpha.
  const uint8_t* pixel = row + c.x * 4;
  EXPECT_EQ(pixel[0], c.blue);
  EXPECT_EQ(pixel[1], c.green);
  EXPECT_EQ(pixel[2], c.red);
  EXPECT_EQ(pixel[3], c.alpha);
  bitmap->dropReference();
  gui::platform::overrideLibraryResource(950, nullptr, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, DecodedPixelValue,
                         ::testing::Range(size_t(0), pixelcases::bitmapValueCases().size()),
                         [](const auto& info) { return caseName(info, true); });

}  // namespace
