#pragma once

// What a window shows, read back as a host would see it: XGetImage of the window (the window and
// its children, as they are on screen), into the host kit's picture.

#include <X11/Xlib.h>

#include "hostkit/ScreenImage.h"

using hostkit::PixelRect;
using hostkit::ScreenImage;

// The top-left width x height of the window as it is on screen now; empty when it cannot be read.
ScreenImage captureWindow(Display* display, Window window, int width, int height);
