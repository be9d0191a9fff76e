#pragma once

#include "gui/platform/MouseButtonState.h"

namespace gui {

// The current logical buttons and modifier keys, needing no frame or context. With the system's
// buttons exchanged the physical right button is the left one (the platform applies the mapping).
MouseButtonState pollMouseButtons();

}  // namespace gui
