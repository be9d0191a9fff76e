/*
 * Builds the button-and-modifier bitmask by OR-ing one flag for each pressed button or held key in
 * the platform's asynchronous input snapshot.
 */
#include "gui/PollMouseButtons.h"

#include "gui/platform/Platform.h"

namespace gui {

MouseButtonState pollMouseButtons() {
  const platform::AsyncInputState input = platform::readAsyncInput();
  MouseButtonState buttons = 0;
  if (input.leftButton) buttons |= kLeftButton;
  if (input.middleButton) buttons |= kMiddleButton;
  if (input.rightButton) buttons |= kRightButton;
  if (input.shift) buttons |= kShift;
  if (input.control) buttons |= kControl;
  if (input.alt) buttons |= kAlt;
  return buttons;
}

}  // namespace gui
