// The one choice of window backend for the raster drawing device: a frame window opens in the
// first backend that takes its parent. The headless backend is built everywhere; the X11 backend
// where the build has it (LUMIVANE_X11_WINDOWS, cmake/Platforms.cmake).

#include "gui/platform/raster/HeadlessBackend.h"
#include "gui/platform/raster/WindowBackend.h"
#if LUMIVANE_X11_WINDOWS
#include "gui/platform/x11/X11Window.h"
#endif

namespace gui {
namespace platform {

namespace {

using OpenFrameWindow = WindowRecord* (*)(void* parent, int32_t width, int32_t height);

const OpenFrameWindow kWindowBackends[] = {
    &raster::HeadlessBackend::openFrameWindow,
#if LUMIVANE_X11_WINDOWS
    &x11::X11Window::openFrameWindow,
#endif
};

}  // namespace

WindowRecord* openFrameWindowInBackends(void* parent, int32_t width, int32_t height) {
  for (OpenFrameWindow open : kWindowBackends) {
    if (WindowRecord* window = open(parent, width, height)) return window;
  }
  return nullptr;
}

}  // namespace platform
}  // namespace gui
