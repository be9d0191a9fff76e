#pragma once

namespace hostkit {

// A rectangle of pixels, half-open: left and top inside, right and bottom outside.
struct PixelRect {
  int left, top, right, bottom;
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

}  // namespace hostkit
