#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "hostkit/PixelRect.h"

namespace hostkit {

// A picture as a host sees a window, pixels as 0xRRGGBB: filled from the screen by a program's
// own capture, loaded from and saved to PNG files (RGB), and compared pixel by pixel.
class ScreenImage {
 public:
  ScreenImage() = default;
  ScreenImage(int width, int height);

  // An RGB or RGBA PNG file; an empty image when it cannot be read.
  static ScreenImage load(const std::string& path);
  // False for an empty image or a file that cannot be written.
  bool save(const std::string& path) const;

  int width() const { return imageWidth; }
  int height() const { return imageHeight; }
  bool empty() const { return pixels.empty(); }
  std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * imageWidth + x]; }
  void set(int x, int y, std::uint32_t rgb) { pixels[std::size_t(y) * imageWidth + x] = rgb; }

  // Pixels that differ inside `area`, leaving out the rectangles in `ignored`; -1 when the images
  // differ in size.
  long countDifferences(const ScreenImage& other, const PixelRect& area,
                        const std::vector<PixelRect>& ignored = {}) const;
  // The same over the whole image.
  long countDifferences(const ScreenImage& other, const std::vector<PixelRect>& ignored = {}) const;

 private:
  int imageWidth = 0;
  int imageHeight = 0;
  std::vector<std::uint32_t> pixels;
};

}  // namespace hostkit
