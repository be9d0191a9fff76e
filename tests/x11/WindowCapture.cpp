/*
 * Reads back the pixels the server holds for a window, returning them as a 24-bit RGB picture.
 */
#include "tests/x11/WindowCapture.h"

#include <X11/Xutil.h>

#include <cstdint>

ScreenImage captureWindow(Display* display, Window window, int width, int height) {
  // The sync makes the server finish this connection's queued requests before the read.
  XSync(display, False);
  XImage* shown =
      XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
  if (shown == nullptr) return ScreenImage();
  ScreenImage image(width, height);
  for (int y = 0; y < height; ++y) {
    // Masking keeps only the low 24 bits, dropping any bits above RGB.
    for (int x = 0; x < width; ++x) image.set(x, y, uint32_t(XGetPixel(shown, x, y)) & 0xFFFFFF);
  }
  XDestroyImage(shown);
  return image;
}
