/*
 * Drives a CTextEdit through the raster window's text entry box. A press opens a box over the
 * field with its text selected, keys edit it, and Return, Enter, a press elsewhere or Escape close
 * it. The fixture's listener records the text the field holds at each valueChanged. The editor
 * mock checks that controlBeginsEdit and controlEndsEdit carry the field's tag and, where ordered,
 * bracket the report. Later tests cover how stored text is bounded, text filters, and how the open
 * box is painted.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "gui/controls/CTextEdit.h"
#include "gui/platform/VirtualKeys.h"
#include "gui/platform/raster/RasterClock.h"
#include "gui/platform/raster/RasterTextEntry.h"
#include "tests/controls/ControlTestSupport.h"

namespace controls_test {
namespace {

using gui::CViewPoint;
using gui::CViewRect;
using ::testing::_;
using ::testing::InSequence;
using ::testing::Return;

// This tag is given to the field, and the editor's begin and end calls must carry it.
constexpr int32_t kTag = 7;
// The field is 48 x 24; kInside lies within it, and (5, 5), used below, lies outside it.
const CViewRect kFieldRect(114, 64, 162, 88);
const CViewPoint kInside(130, 76);

// Two decimals, so the fixture's value 0.5 shows as the four characters "0.50".
void plain(float value, char* text) { std::snprintf(text, 256, "%.2f", value); }

std::string textOf(const gui::CTextEdit& field) {
  char text[256];
  field.getText(text);
  return text;
}

// One of the editor's value fields (font 4, green on black, transparent, two decimals) in a
// frame; the listener records the text each valueChanged finds in the field.
class TextEntry : public FrameFixture {
 protected:
  TextEntry() {
    field->setFont(4);
    field->setFontColor(gui::CRgbColor(0, 255, 0, 255));
    field->setBackColor(gui::CRgbColor(0, 0, 0, 255));
    field->setTransparency(true);
    field->setValueFormatter(plain);
    field->setValue(0.5f);
    // This is only a default action, so tests can still set expectations on valueChanged. It
    // stores the field's text at the moment of each call, which is the text handed over.
    ON_CALL(listener, valueChanged(_, _)).WillByDefault([this](auto, gui::CControl* control) {
      received.push_back(textOf(*static_cast<gui::CTextEdit*>(control)));
    });
  }
  gui::raster::RasterTextEntry* entry() {
    // Returns null while no box is open.
    return static_cast<gui::raster::RasterTextEntry*>(window().getTextEntry());
  }
  void key(uint8_t virt) {
    gui::KeyEvent code = virtualKey(virt);
    window().keyDown(code);
  }
  void open() {
    window().press(kInside);
    ASSERT_NE(entry(), nullptr);
  }

  ::testing::NiceMock<MockListener> listener;
  // Declared after listener, so &listener names a constructed member when the field is built; the
  // constructor body configures the field afterwards.
  gui::CTextEdit* field = add(new gui::CTextEdit(kFieldRect, &listener, kTag));
  std::vector<std::string> received;
};

TEST_F(TextEntry, ClickOpensABoxOverTheFieldWithItsTextSelected) {
  EXPECT_CALL(editor, controlBeginsEdit(kTag));
  EXPECT_CALL(editor, controlEndsEdit(_)).Times(0);
  open();
  EXPECT_EQ(entry()->getContent(), "0.50");
  // The whole "0.50" is selected, so typing replaces it.
  EXPECT_EQ(entry()->getSelectionStart(), 0u);
  EXPECT_EQ(entry()->getSelectionEnd(), 4u);
  EXPECT_TRUE(entry()->contains(CViewPoint(kFieldRect.left, kFieldRect.top)));
  // The box covers the field's rectangle with left and top inclusive and right and bottom
  // exclusive.
  EXPECT_TRUE(entry()->contains(CViewPoint(kFieldRect.right - 1, kFieldRect.bottom - 1)));
  EXPECT_FALSE(entry()->contains(CViewPoint(kFieldRect.left - 1, kFieldRect.top)));
  EXPECT_FALSE(entry()->contains(CViewPoint(kFieldRect.right, kFieldRect.bottom)));
  EXPECT_TRUE(field->isEditing());
  EXPECT_EQ(frame->getFocusView(), field);
}

TEST_F(TextEntry, EnterAfterTypingHandsTheTextOverOnce) {
  {
    InSequence order;
    EXPECT_CALL(editor, controlBeginsEdit(kTag));
    EXPECT_CALL(listener, valueChanged(_, field));
    EXPECT_CALL(editor, controlEndsEdit(kTag));
  }
  open();
  // Typing over the selection gives "250", not "0.50250".
  window().typeText("250");
  key(gui::kVirtualKeyReturn);
  EXPECT_EQ(received, std::vector<std::string>{"250"});
  EXPECT_EQ(window().getTextEntry(), nullptr);
  EXPECT_FALSE(field->isEditing());
  EXPECT_EQ(frame->getFocusView(), nullptr);
}

TEST_F(TextEntry, EnterWithoutAChangeReportsNothing) {
  EXPECT_CALL(listener, valueChanged(_, _)).Times(0);
  EXPECT_CALL(editor, controlEndsEdit(kTag)).Times(1);
  open();
  // Enter closes the box as Return does; unchanged text reports nothing, but the gesture still
  // ends once.
  key(gui::kVirtualKeyEnter);
  EXPECT_EQ(window().getTextEntry(), nullptr);
  EXPECT_EQ(textOf(*field), "0.50");
}

TEST_F(TextEntry, EscapeCancelsAndKeepsTheOldText) {
  EXPECT_CALL(listener, valueChanged(_, _)).Times(0);
  EXPECT_CALL(editor, controlEndsEdit(kTag)).Times(1);
  open();
  window().typeText("9");
  key(gui::kVirtualKeyEscape);
  EXPECT_EQ(window().getTextEntry(), nullptr);
  EXPECT_EQ(textOf(*field), "0.50");
}

TEST_F(TextEntry, TextThatIsNotANumberIsHandedOverAsTyped) {
  open();
  // The text is handed over as typed, without being parsed as a number.
  window().typeText("abc -x");
  key(gui::kVirtualKeyReturn);
  EXPECT_EQ(received, std::vector<std::string>{"abc -x"});
}

TEST_F(TextEntry, ThreeHundredCharactersAreBoundedAt255) {
  open();
  // The box keeps at most 255 characters, so 300 sevens arrive as 255.
  window().typeText(std::string(300, '7').c_str());
  key(gui::kVirtualKeyReturn);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], std::string(255, '7'));
}

TEST_F(TextEntry, EditingKeysWorkInsideTheBox) {
  open();
  window().typeText("123");
  // The caret starts at 3 after "123". Two Lefts put it at 1, and the two deletions leave "3" with
  // the caret at 0. Typing "9" gives "93" with the caret at 1, Right moves it to 2, and "4" makes
  // "934".
  key(gui::kVirtualKeyLeft);
  key(gui::kVirtualKeyLeft);
  key(gui::kVirtualKeyBack);    // removes the 1
  key(gui::kVirtualKeyDelete);  // removes the 2
  window().typeText("9");
  key(gui::kVirtualKeyRight);
  window().typeText("4");
  key(gui::kVirtualKeyReturn);
  EXPECT_EQ(received, std::vector<std::string>{"934"});
}

TEST_F(TextEntry, PressElsewhereClosesTheBoxAndTakesTheText) {
  EXPECT_CALL(editor, controlEndsEdit(kTag)).Times(1);
  open();
  window().typeText("0.7");
  // A press outside the box commits as Return does, so the typed "0.7" is reported.
  window().press(CViewPoint(5, 5));
  EXPECT_EQ(window().getTextEntry(), nullptr);
  EXPECT_EQ(received, std::vector<std::string>{"0.7"});
}

TEST_F(TextEntry, PressInsideTheOpenBoxStaysWithIt) {
  EXPECT_CALL(editor, controlBeginsEdit(kTag)).Times(1);
  open();
  // A second press inside the open box neither reopens nor commits it, so begin is called once.
  window().press(kInside);
  EXPECT_NE(window().getTextEntry(), nullptr);
  EXPECT_TRUE(received.empty());
}

TEST_F(TextEntry, RightClickOnAnIdleFieldDoesNothing) {
  EXPECT_CALL(editor, controlBeginsEdit(_)).Times(0);
  window().press(kInside, gui::kRightButton);
  EXPECT_EQ(window().getTextEntry(), nullptr);
}

TEST_F(TextEntry, ModifierClickOpensUnlessTheListenerTakesIt) {
  // The listener's answer decides: 1 takes the click and no box opens, while 0 lets the field open
  // one.
  EXPECT_CALL(listener, modifierClick(_, field, gui::kLeftButton | gui::kShift))
      .WillOnce(Return(1))
      .WillOnce(Return(0));
  window().press(kInside, gui::kLeftButton | gui::kShift);
  EXPECT_EQ(window().getTextEntry(), nullptr);
  window().press(kInside, gui::kLeftButton | gui::kShift);
  EXPECT_NE(window().getTextEntry(), nullptr);
}

TEST_F(TextEntry, KeysAndPressesWithNoOpenBoxChangeNothing) {
  EXPECT_CALL(listener, valueChanged(_, _)).Times(0);
  EXPECT_CALL(editor, controlBeginsEdit(_)).Times(0);
  gui::KeyEvent enter = virtualKey(gui::kVirtualKeyReturn);
  // With no box open, the window answers -1 for the key, and typing or pressing elsewhere leaves
  // the value at 0.5.
  EXPECT_EQ(window().keyDown(enter), -1);
  window().typeText("12");
  window().press(CViewPoint(5, 5));
  EXPECT_EQ(window().getTextEntry(), nullptr);
  EXPECT_EQ(field->getValue(), 0.5f);
}

TEST_F(TextEntry, DoubleClickStyleNeedsTwoQuickClicks) {
  field->setStyle(gui::CParamDisplay::kDoubleClickStyle);
  window().press(kInside);
  EXPECT_EQ(window().getTextEntry(), nullptr);
  // The clock moves 100 units between the presses, and the test expects the second press to count
  // as the double click.
  gui::raster::RasterClock::advance(100);
  window().press(kInside);
  EXPECT_NE(window().getTextEntry(), nullptr);
}

TEST_F(TextEntry, TheBoxShowsTheValueSetSinceTheLastDraw) {
  // The value changes with no draw in between, yet the box shows "0.25", so opening formats the
  // current value.
  field->setValue(0.25f);
  open();
  EXPECT_EQ(entry()->getContent(), "0.25");
}

TEST_F(TextEntry, FieldDoesNotDrawItselfUnderTheOpenBox) {
  open();
  // Under the open box, the field's draw clears the flag without painting; every third pixel along
  // row 76 keeps the canvas colour.
  field->setDirty(true);
  Canvas canvas(frame, FrameFixture::kWidth, FrameFixture::kHeight, 0x0000FF);
  field->draw(canvas.context());
  EXPECT_FALSE(field->isDirty());
  for (int32_t x = kFieldRect.left; x < kFieldRect.right; x += 3) {
    EXPECT_EQ(canvas.at(x, 76), 0x0000FFu) << x;
  }
}

TEST_F(TextEntry, FocusGivenByTabAndTakenAwayReportsNoGesture) {
  EXPECT_CALL(editor, controlBeginsEdit(_)).Times(0);
  EXPECT_CALL(editor, controlEndsEdit(_)).Times(0);
  gui::KeyEvent tab = virtualKey(gui::kVirtualKeyTab);
  // Tab gives the field focus without opening a box or starting a gesture, and a press elsewhere
  // takes the focus away, again with no gesture.
  EXPECT_EQ(frame->onKeyDown(tab), 1);
  EXPECT_EQ(frame->getFocusView(), field);
  EXPECT_EQ(window().getTextEntry(), nullptr) << "focus alone opens no box";
  window().press(CViewPoint(5, 5));
  EXPECT_EQ(frame->getFocusView(), nullptr);
}

TEST_F(TextEntry, FrameClosedWhileTypingFreesTheBoxWithoutReporting) {
  EXPECT_CALL(listener, valueChanged(_, _)).Times(0);
  open();
  window().typeText("42");
  // Releasing the frame while "42" is typed must free the box without reporting that text.
  frame->dropReference();
  frame = nullptr;
}

TEST(TextEditText, SetTextIsBoundedAndMarksChanges) {
  gui::CTextEdit field(CViewRect(0, 0, 48, 24), nullptr, 0, std::string(400, 'a').c_str());
  EXPECT_EQ(textOf(field), std::string(255, 'a')) << "the constructor's text is bounded too";
  field.setDirty(false);
  // 300 'a' bound to the same 255 already stored, so the text is unchanged and the field stays
  // clean.
  field.setText(std::string(300, 'a').c_str());
  EXPECT_FALSE(field.isDirty()) << "the same text after bounding";
  field.setText("12");
  EXPECT_TRUE(field.isDirty());
  EXPECT_EQ(textOf(field), "12");
  field.setDirty(false);
  // A null text empties the field and marks it dirty; a second null finds it already empty and
  // changes nothing.
  field.setText(nullptr);
  EXPECT_EQ(textOf(field), "");
  EXPECT_TRUE(field.isDirty());
  field.setDirty(false);
  field.setText(nullptr);
  EXPECT_FALSE(field.isDirty());
  // A null buffer must be accepted without anything being written.
  field.getText(nullptr);
}

TEST(TextEditText, TextFiltersDecideWhatIsShown) {
  gui::CTextEdit field(CViewRect(0, 0, 48, 24), nullptr, 0, "abc");
  field.setValueFormatter(plain);
  // Even with a value conversion set, a field that has a text filter keeps its stored "abc"
  // through the draw.
  field.setTextFilter([](const char* in, char* out) { std::snprintf(out, 256, "[%s]", in); });
  field.draw(nullptr);
  EXPECT_EQ(textOf(field), "abc") << "a text filter leaves the stored text alone";
}

}  // namespace
}  // namespace controls_test

namespace controls_test {
namespace {

TEST_F(TextEntry, BoxIsDrawnOverTheFieldInItsColours) {
  // The whole window is painted before the box opens, so the screenshot shows the box drawn over
  // the field.
  window().paint(CViewRect(0, 0, kWidth, kHeight));
  open();
  const gui::raster::RasterImageCopy screen = window().screenshot();
  // The field is transparent, yet the box fills in the field's black background colour.
  EXPECT_EQ(toRgb(screen.colorAt(kFieldRect.left + 1, kFieldRect.top + 1)), 0x000000u)
      << "the field's background colour";
  int32_t greenish = 0;
  for (int32_t y = kFieldRect.top; y < kFieldRect.bottom; ++y) {
    for (int32_t x = kFieldRect.left; x < kFieldRect.right; ++x) {
      const uint32_t rgb = toRgb(screen.colorAt(x, y));
      // Counts pixels whose green is above 0x60 while red and blue are below it, which is text in
      // the font colour; with no raster text, no pixel may match.
      if (((rgb >> 8) & 0xFF) > 0x60 && (rgb >> 16) < 0x60 && (rgb & 0xFF) < 0x60) ++greenish;
    }
  }
  if (kRasterDrawsText)
    EXPECT_GT(greenish, 5) << "the text in the field's font colour";
  else
    EXPECT_EQ(greenish, 0) << "no text drawn, and nothing else in its colour";
}

}  // namespace
}  // namespace controls_test
