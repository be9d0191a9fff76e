/*
 * Checks how a parameter display turns its value into text and how it draws. A subclass exposes
 * the protected formatValue to show which conversion wins. A CTextEdit read back after a draw with
 * no context shows the text a field keeps. Setter tests watch the dirty flag. Drawing tests place
 * a 48 x 24 display at (10, 10), draw it onto a blue canvas and sample single pixels for fill,
 * outline, bevel lines and font-coloured text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "gui/controls/CParamDisplay.h"
#include "gui/controls/CTextEdit.h"
#include "tests/controls/ControlTestSupport.h"

namespace controls_test {
namespace {

using gui::CParamDisplay;
using gui::CRgbColor;
using gui::CViewRect;

// The canvas fill uses the same 0xRRGGBB packing as the constants below and matches neither of
// them, so a pixel still in it shows the display drew nothing there.
constexpr uint32_t kCanvasColour = 0x0000FF;
const CRgbColor kBack(40, 40, 40, 255);
const CRgbColor kFrameLine(200, 200, 0, 255);
// These are kBack and kFrameLine packed as canvas.at reports them: 40 is 0x28 and 200 is 0xC8.
constexpr uint32_t kBackRgb = 0x282828;
constexpr uint32_t kFrameRgb = 0xC8C800;

// Gives a percentage with no decimals, so 0.37 becomes "37"; the 256 matches the buffers the tests
// pass.
void percent(float value, char* text) { std::snprintf(text, 256, "%.0f", value * 100.0f); }
// Uses the user data as a C-string prefix, so "v=" with 0.25 is expected to give "v=0.2".
void tagged(float value, char* text, void* data) {
  std::snprintf(text, 256, "%s%.1f", static_cast<const char*>(data), value);
}

// The text a display shows for its value, read through the field variant that keeps it.
std::string shownFor(float value, CParamDisplay::ValueToText conversion = nullptr) {
  gui::CTextEdit field(CViewRect(0, 0, 48, 24), nullptr, 0);
  if (conversion != nullptr) field.setValueFormatter(conversion);
  field.setValue(value);
  // The tests below expect this draw to replace the field's text with the converted value only
  // when a conversion is set.
  field.draw(nullptr);
  char text[256];
  field.getText(text);
  return text;
}

TEST(ParamDisplayText, ValueConversionsInOrderOfPrecedence) {
  struct Exposed : CParamDisplay {
    using CParamDisplay::CParamDisplay;
    using CParamDisplay::formatValue;
  };
  Exposed display(CViewRect(0, 0, 48, 24));
  char text[256];
  // With no conversion set, the default two-decimal form turns 0.5 into "0.50".
  display.formatValue(0.5f, text);
  EXPECT_STREQ(text, "0.50");
  display.setValueFormatter(percent);
  display.formatValue(0.37f, text);
  EXPECT_STREQ(text, "37");
  char prefix[] = "v=";
  // The plain conversion stays set, so the next result shows which of the two is used.
  display.setValueFormatterWithData(tagged, prefix);
  display.formatValue(0.25f, text);
  EXPECT_STREQ(text, "v=0.2") << "the conversion with data comes first";
}

TEST(ParamDisplayText, FieldTextFollowsTheValueAtEveryDraw) {
  EXPECT_EQ(shownFor(0.5f), "") << "without a value conversion the field shows its own text";
  EXPECT_EQ(shownFor(0.37f, percent), "37");
  EXPECT_EQ(shownFor(1.0f, percent), "100");
}

TEST(ParamDisplayText, TypeNames) {
  CParamDisplay display(CViewRect(0, 0, 10, 10));
  gui::CTextEdit field(CViewRect(0, 0, 10, 10), nullptr, 0);
  // Each name up the class chain matches both objects; only the field also answers to CTextEdit.
  for (const char* name : {"CParamDisplay", "CControl", "CView"}) {
    EXPECT_TRUE(display.isTypeOf(name)) << name;
    EXPECT_TRUE(field.isTypeOf(name)) << name;
  }
  EXPECT_FALSE(display.isTypeOf("CTextEdit"));
  EXPECT_TRUE(field.isTypeOf("CTextEdit"));
}

TEST(ParamDisplaySetters, MarkDirtyOnlyOnChange) {
  CParamDisplay display(CViewRect(0, 0, 48, 24));
  // Starting clean, every setter is given its current value, and none may mark the display dirty
  // for a value that did not change.
  display.setDirty(false);
  display.setFontColor(display.getFontColor());
  display.setBackColor(display.getBackColor());
  display.setFont(display.getFont());
  display.setTextAlignment(display.getTextAlignment());
  EXPECT_FALSE(display.isDirty());
  display.setFontColor(CRgbColor(255, 255, 255, 254));  // alpha alone differs
  EXPECT_TRUE(display.isDirty());
  display.setDirty(false);
  display.setTextAlignment(gui::kRightText);
  EXPECT_TRUE(display.isDirty());
  EXPECT_EQ(display.getTextAlignment(), gui::kRightText);
}

TEST(ParamDisplaySetters, NoDrawStyleStartsClean) {
  CParamDisplay display(CViewRect(0, 0, 48, 24), nullptr, CParamDisplay::kNoDrawStyle);
  // A no-draw display starts clean, with oldValue already equal to value, so no redraw is pending.
  EXPECT_FALSE(display.isDirty());
  EXPECT_EQ(display.getOldValue(), display.getValue());
}

class ParamDisplayDrawing : public FrameFixture {
 protected:
  // The display spans (10, 10) to (58, 34), so its edges lie at x 10 and 57 and at y 10 and 33.
  // The grey fill, yellow frame and green font let each part of a draw be told apart by colour.
  CParamDisplay* makeDisplay(int32_t style) {
    auto* display = add(new CParamDisplay(CViewRect(10, 10, 58, 34), nullptr, style));
    display->setBackColor(kBack);
    display->setFrameColor(kFrameLine);
    display->setFontColor(CRgbColor(0, 255, 0, 255));
    display->setFont(4);
    display->setValue(0.5f);
    return display;
  }
  // Some pixel of the field in the font colour: the value's text, which the tests below expect
  // wherever the raster backend draws text at all (kRasterDrawsText) and nowhere else.
  bool hasGreenText(const Canvas& canvas) {
    // Scans only inside the outline. A pixel counts when green is above 0x80 and red is below
    // 0x60. The grey fill fails on green, and the frame's 0xC8 red and the blue canvas fail as
    // well.
    for (int32_t y = 11; y < 33; ++y) {
      for (int32_t x = 11; x < 57; ++x) {
        const uint32_t rgb = canvas.at(x, y);
        if (((rgb >> 8) & 0xFF) > 0x80 && (rgb >> 16) < 0x60) return true;
      }
    }
    return false;
  }
};

TEST_F(ParamDisplayDrawing, OpaqueFieldIsFilledAndOutlined) {
  CParamDisplay* display = makeDisplay(0);
  Canvas canvas(frame, 80, 50, kCanvasColour);
  display->draw(canvas.context());
  EXPECT_EQ(canvas.at(12, 12), kBackRgb);
  EXPECT_EQ(canvas.at(10, 20), kFrameRgb) << "left edge";
  // Right and bottom are sampled at right - 1 and bottom - 1, so those bounds are exclusive.
  EXPECT_EQ(canvas.at(57, 20), kFrameRgb) << "right edge";
  EXPECT_EQ(canvas.at(30, 10), kFrameRgb) << "top edge";
  EXPECT_EQ(canvas.at(30, 33), kFrameRgb) << "bottom edge";
  EXPECT_EQ(canvas.at(58, 20), kCanvasColour) << "nothing outside the field";
  EXPECT_EQ(hasGreenText(canvas), kRasterDrawsText);
  EXPECT_FALSE(display->isDirty());
}

TEST_F(ParamDisplayDrawing, TransparentFieldDrawsOnlyItsText) {
  CParamDisplay* display = makeDisplay(0);
  // Transparency skips both fill and outline, yet the text still draws.
  display->setTransparency(true);
  Canvas canvas(frame, 80, 50, kCanvasColour);
  display->draw(canvas.context());
  EXPECT_EQ(canvas.at(12, 12), kCanvasColour);
  EXPECT_EQ(canvas.at(10, 20), kCanvasColour);
  EXPECT_EQ(hasGreenText(canvas), kRasterDrawsText);
}

TEST_F(ParamDisplayDrawing, NoTextAndNoDrawStyles) {
  Canvas canvas(frame, 80, 50, kCanvasColour);
  // kNoTextStyle still fills the background but puts no text on it.
  makeDisplay(CParamDisplay::kNoTextStyle)->draw(canvas.context());
  EXPECT_EQ(canvas.at(12, 12), kBackRgb);
  EXPECT_FALSE(hasGreenText(canvas));

  Canvas untouched(frame, 80, 50, kCanvasColour);
  CParamDisplay* hidden = makeDisplay(CParamDisplay::kNoDrawStyle);
  // Even when forced dirty, a no-draw display leaves every pixel alone, yet its draw still clears
  // the flag.
  hidden->setDirty(true);
  hidden->draw(untouched.context());
  EXPECT_EQ(untouched.at(12, 12), kCanvasColour);
  EXPECT_EQ(untouched.at(10, 20), kCanvasColour);
  EXPECT_FALSE(hidden->isDirty());
}

TEST_F(ParamDisplayDrawing, SunkenBorderIsLightBelowAndRight) {
  // In the sunken bevel, left and top take the background colour and right and bottom take the
  // frame colour; kNoTextStyle keeps glyphs out of the samples.
  CParamDisplay* display = makeDisplay(CParamDisplay::kSunkenFrame | CParamDisplay::kNoTextStyle);
  Canvas canvas(frame, 80, 50, kCanvasColour);
  display->draw(canvas.context());
  EXPECT_EQ(canvas.at(10, 20), kBackRgb) << "left line in the background colour";
  EXPECT_EQ(canvas.at(30, 11), kBackRgb) << "top line";
  EXPECT_EQ(canvas.at(57, 20), kFrameRgb) << "right line in the frame colour";
  EXPECT_EQ(canvas.at(30, 33), kFrameRgb) << "bottom line";
}

TEST_F(ParamDisplayDrawing, RaisedBorderSwapsTheColours) {
  CParamDisplay* display = makeDisplay(CParamDisplay::kRaisedFrame | CParamDisplay::kNoTextStyle);
  Canvas canvas(frame, 80, 50, kCanvasColour);
  display->draw(canvas.context());
  EXPECT_EQ(canvas.at(10, 20), kFrameRgb);
  EXPECT_EQ(canvas.at(57, 20), kBackRgb);
}

TEST_F(ParamDisplayDrawing, UnterminatedConversionCannotOverrunTheText) {
  CParamDisplay* display = makeDisplay(0);
  // Fills all 256 bytes with '7' and leaves no terminator, so the draw must bound its read to the
  // buffer.
  display->setValueFormatter([](float, char* text) { std::memset(text, '7', 256); });
  Canvas canvas(frame, 80, 50, kCanvasColour);
  display->draw(canvas.context());  // AddressSanitizer watches the read
  EXPECT_EQ(hasGreenText(canvas), kRasterDrawsText);
}

}  // namespace
}  // namespace controls_test
