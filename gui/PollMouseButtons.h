#pragma once

#include "gui/platform/MouseButtonState.h"

namespace gui {

// The current physical buttons and modifier keys, needing no frame or context. With the system's
// buttons exchanged (PlatformState::buttonsSwapped) the physical left button reports kRightButton
// and the physical right button kLeftButton.
MouseButtonState pollMouseButtons();

}  // namespace gui
