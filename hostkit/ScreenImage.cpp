/*
 * Holds an RGB image as one 0xRRGGBB word per pixel in row order. It reads and writes PNG through
 * libpng's simplified API and counts the pixels that differ between two images of the same size.
 */
#include "hostkit/ScreenImage.h"

#include <png.h>

#include <algorithm>

namespace hostkit {

ScreenImage::ScreenImage(int width, int height)
    : imageWidth(width), imageHeight(height), pixels(std::size_t(width) * height, 0) {}

ScreenImage ScreenImage::load(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  // Any libpng failure returns a default-constructed image instead of throwing; the file is
  // converted to 8-bit RGB whatever its own format.
  if (!png_image_begin_read_from_file(&png, path.c_str())) return ScreenImage();
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) return ScreenImage();
  ScreenImage image(int(png.width), int(png.height));
  // Packs three bytes into one word per pixel: red 0x12, green 0x34 and blue 0x56 give 0x123456.
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] =
        std::uint32_t(rgb[i * 3]) << 16 | std::uint32_t(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
  return image;
}

// Unpacks each word into three bytes, the inverse of load. The row stride of 0 lets libpng compute
// the stride from the width, so the rows are packed without padding.
bool ScreenImage::save(const std::string& path) const {
  if (empty()) return false;
  std::vector<std::uint8_t> rgb(pixels.size() * 3);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    rgb[i * 3] = std::uint8_t(pixels[i] >> 16);
    rgb[i * 3 + 1] = std::uint8_t(pixels[i] >> 8);
    rgb[i * 3 + 2] = std::uint8_t(pixels[i]);
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(imageWidth);
  png.height = png_uint_32(imageHeight);
  png.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

long ScreenImage::countDifferences(const ScreenImage& other, const PixelRect& area,
                                   const std::vector<PixelRect>& ignored) const {
  // -1 marks images of different sizes, which cannot be compared pixel by pixel.
  if (other.imageWidth != imageWidth || other.imageHeight != imageHeight) return -1;
  long count = 0;
  // The area is clamped to the image, so a rectangle that reaches past an edge counts only the
  // pixels inside; right and bottom are exclusive.
  for (int y = std::max(0, area.top); y < std::min(imageHeight, area.bottom); ++y) {
    for (int x = std::max(0, area.left); x < std::min(imageWidth, area.right); ++x) {
      // Each pixel is tested against every ignored rectangle, so the work grows with the number of
      // pixels times the number of rectangles.
      const bool skipped =
          std::any_of(ignored.begin(), ignored.end(),
                      [x, y](const PixelRect& rect) { return rect.contains(x, y); });
      if (!skipped && at(x, y) != other.at(x, y)) ++count;
    }
  }
  return count;
}

long ScreenImage::countDifferences(const ScreenImage& other,
                                   const std::vector<PixelRect>& ignored) const {
  return countDifferences(other, PixelRect{0, 0, imageWidth, imageHeight}, ignored);
}

}  // namespace hostkit
