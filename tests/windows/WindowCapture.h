#pragma once

// What a window shows, read back as a host would see it: the client area copied with BitBlt into
// a 32-bit image, into the host kit's picture.

#include <windows.h>

#include "hostkit/ScreenImage.h"

using hostkit::PixelRect;
using hostkit::ScreenImage;

// The window's client area as it is on screen now; empty when it cannot be read.
ScreenImage captureWindow(HWND window);
