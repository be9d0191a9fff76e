#pragma once

// The Win32 layer's blending, for its tests beside the seam (see Win32FrameSystem.cpp).

#include "gui/platform/PlatformTypes.h"

namespace gui {
namespace platform {
namespace win32 {

// The blend as Windows 98 needs it: the block copied into a plain compatible image first, then
// blended from that copy. alphaBlend takes this path on that system only.
bool alphaBlendFromCopy(PlatformDevice* target, int32_t x, int32_t y, int32_t width, int32_t height,
                        PlatformDevice* source, int32_t sourceX, int32_t sourceY,
                        BlendFunction blend);

}  // namespace win32
}  // namespace platform
}  // namespace gui
