/*
 * Sends arrow keys and wheel turns to a CKnob and checks its value steps and edit reports. The
 * knob starts at 0.5, marked as drawn; each arrow or wheel notch moves it by 0.1, or a tenth of
 * that with Shift, and keys the knob does not handle answer -1 and leave the value alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gui/controls/CKnob.h"
#include "gui/platform/VirtualKeys.h"
#include "gui/platform/raster/RasterInput.h"
#include "tests/controls/ControlTestSupport.h"

namespace controls_test {
namespace {

using gui::CViewPoint;
using gui::CViewRect;
using ::testing::_;
using ::testing::InSequence;

constexpr int32_t kTag = 3;

class KnobKeys : public FrameFixture {
 protected:
  KnobKeys() {
    // Keys reach the knob as the frame's focus view, the way the host sends them.
    frame->setFocusView(knob);
    knob->setValue(0.5f);
    // Marking it drawn makes the first change count as one and be reported.
    knob->setDirty(false);
  }
  int32_t sendKey(uint8_t virt, uint8_t modifier = 0) {
    gui::KeyEvent key = virtualKey(virt, modifier);
    // The tests expect 1 here for a key the knob handled.
    return frame->onKeyDown(key);
  }

  ::testing::NiceMock<MockListener> listener;
  gui::CKnob* knob =
      add(new gui::CKnob(CViewRect(100, 50, 164, 114), &listener, kTag, nullptr, nullptr));
};

struct KeyCase {
  uint8_t virt;
  uint8_t modifier;
  float expected;
};

class KnobArrowKey : public KnobKeys, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KnobArrowKey, StepsByTheWheelIncrement) {
  {
    InSequence order;
    EXPECT_CALL(editor, controlBeginsEdit(kTag));
    EXPECT_CALL(listener, valueChanged(nullptr, knob));
    EXPECT_CALL(editor, controlEndsEdit(kTag));
  }
  EXPECT_EQ(sendKey(GetParam().virt, GetParam().modifier), 1);
  EXPECT_NEAR(knob->getValue(), GetParam().expected, 1e-6f);
}

// Up and Right add 0.1 and Down and Left subtract it; with Shift the step is 0.01, so 0.51 and
// 0.49.
INSTANTIATE_TEST_SUITE_P(
    Keys, KnobArrowKey,
    ::testing::Values(KeyCase{gui::kVirtualKeyUp, 0, 0.6f}, KeyCase{gui::kVirtualKeyRight, 0, 0.6f},
                      KeyCase{gui::kVirtualKeyDown, 0, 0.4f},
                      KeyCase{gui::kVirtualKeyLeft, 0, 0.4f},
                      KeyCase{gui::kVirtualKeyUp, gui::kModifierShift, 0.51f},
                      KeyCase{gui::kVirtualKeyLeft, gui::kModifierShift, 0.49f}));

TEST_F(KnobKeys, OtherKeysAreNotHandled) {
  EXPECT_CALL(listener, valueChanged(_, _)).Times(0);
  for (uint8_t virt : std::initializer_list<uint8_t>{gui::kVirtualKeyReturn, gui::kVirtualKeyEscape,
                                                     gui::kVirtualKeySpace, gui::kVirtualKeyHome,
                                                     uint8_t(0), uint8_t(200)}) {
    gui::KeyEvent key = virtualKey(virt);
    EXPECT_EQ(knob->onKeyDown(key), -1) << int(virt);
  }
  EXPECT_EQ(knob->getValue(), 0.5f);
}

TEST_F(KnobKeys, KeyAtTheEndOfTheRangeReportsNothing) {
  // At 1.0 the Up key is still taken, answering 1, but the value stays at 1.0, so nothing is
  // reported and no gesture opens.
  knob->setValue(1.0f);
  knob->setDirty(false);
  EXPECT_CALL(editor, controlBeginsEdit(_)).Times(0);
  EXPECT_CALL(listener, valueChanged(_, _)).Times(0);
  EXPECT_EQ(sendKey(gui::kVirtualKeyUp), 1);
  EXPECT_EQ(knob->getValue(), 1.0f);
}

TEST_F(KnobKeys, WheelNotchesStepTheValue) {
  EXPECT_CALL(listener, valueChanged(_, knob)).Times(2);
  // A turn of 120 steps once, 0.5 to 0.6, and -240 twice down, 0.6 to 0.4; the setDirty(false)
  // between makes the second turn count as a change.
  window().wheel(CViewPoint(130, 80), 120);
  EXPECT_NEAR(knob->getValue(), 0.6f, 1e-6f);
  knob->setDirty(false);
  window().wheel(CViewPoint(130, 80), -240);
  EXPECT_NEAR(knob->getValue(), 0.4f, 1e-6f);
}

TEST_F(KnobKeys, WheelWithShiftTakesATenthOfTheStep) {
  // The wheel reads Shift from the raster input's current buttons, not from the wheel call.
  gui::raster::RasterInput::setButtons(gui::kShift);
  window().wheel(CViewPoint(130, 80), 120);
  EXPECT_NEAR(knob->getValue(), 0.51f, 1e-6f);
}

TEST_F(KnobKeys, WheelOnADisabledKnobIsNotHandled) {
  knob->setMouseEnabled(false);
  EXPECT_FALSE(knob->onWheel(nullptr, CViewPoint(130, 80), 1.0f));
  EXPECT_EQ(knob->getValue(), 0.5f);
}

TEST_F(KnobKeys, WheelDistanceThatIsNotANumberChangesNothing) {
  // NaN leaves 0.5 and reports nothing; an infinite distance is clamped to 1.0 and reported once.
  EXPECT_CALL(listener, valueChanged(_, _)).Times(1);  // the endless turn only
  EXPECT_TRUE(knob->onWheel(nullptr, CViewPoint(130, 80), std::numeric_limits<float>::quiet_NaN()));
  EXPECT_EQ(knob->getValue(), 0.5f);
  EXPECT_TRUE(knob->onWheel(nullptr, CViewPoint(130, 80), std::numeric_limits<float>::infinity()));
  EXPECT_EQ(knob->getValue(), 1.0f) << "an endless turn stops at the end";
}

TEST_F(KnobKeys, WheelOutsideEveryViewIsNotTakenByTheKnob) {
  EXPECT_CALL(listener, valueChanged(_, _)).Times(0);
  // (10, 10) lies outside the knob's rectangle from (100, 50) to (164, 114), so the knob never
  // sees this turn.
  window().wheel(CViewPoint(10, 10), 120);
  EXPECT_EQ(knob->getValue(), 0.5f);
}

}  // namespace
}  // namespace controls_test
