/*
 * Copies a window's client area into a ScreenImage: it blits the window's device context into a
 * 32-bit top-down DIB section, then copies each pixel's low 24 bits across.
 */
#include "tests/windows/WindowCapture.h"

#include <cstdint>

ScreenImage captureWindow(HWND window) {
  RECT client{};
  if (window == nullptr || !GetClientRect(window, &client)) return ScreenImage();
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  // A minimized or zero-sized client area gives an empty image, as a null window does.
  if (width <= 0 || height <= 0) return ScreenImage();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC windowDevice = GetDC(window);
  HBITMAP section = CreateDIBSection(windowDevice, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(windowDevice);
  HGDIOBJ previous = SelectObject(memory, section);
  BitBlt(memory, 0, 0, width, height, windowDevice, 0, 0, SRCCOPY);
  // Makes sure GDI has finished writing the blit into the section before its bits are read.
  GdiFlush();
  ScreenImage image(width, height);
  const auto* source = static_cast<const uint32_t*>(bits);
  for (int y = 0; y < height; ++y) {
    // The top byte of a BI_RGB pixel is reserved, so only the colour bytes are kept.
    for (int x = 0; x < width; ++x) image.set(x, y, source[size_t(y) * width + x] & 0xFFFFFF);
  }
  // The original bitmap is put back before the DC and section are deleted.
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(section);
  ReleaseDC(window, windowDevice);
  return image;
}
