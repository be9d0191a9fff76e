// The opened editor, once its meters have settled (they start full and fall a step per idle),
// pixel for pixel against the committed picture under tests/reference, which the Windows build's
// editor (drawn by GDI under Wine) is compared with as well. After a deliberate change of the
// editor's look, LUMIVANE_WRITE_REFERENCE=1 writes the picture anew.
#include <png.h>

#include <cstdlib>
#include <vector>

#include "editor/EditorLayout.h"
#include "tests/editor/EditorSessionFixture.h"

namespace {

const char kReferencePath[] = LUMIVANE_SOURCE_DIR "/tests/reference/editor-opened.png";
// Idles after which every meter has fallen to its level.
constexpr int kSettlingIdles = 30;

struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  gui::platform::PlatformColor at(int x, int y) const {
    const uint8_t* pixel = &rgb[(size_t(y) * width + x) * 3];
    return gui::platform::makeColor(pixel[0], pixel[1], pixel[2]);
  }
};

RgbPicture loadPicture(const char* path) {
  RgbPicture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return picture;
  image.format = PNG_FORMAT_RGB;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) return RgbPicture();
  picture.width = int(image.width);
  picture.height = int(image.height);
  return picture;
}

// Whether the raster backend draws text (LUMIVANE_RASTER_TEXT, set by the build). It does
// everywhere but in the Windows cross build, where the plug-in's text is GDI's and the raster
// text, built without FreeType and fontconfig, draws nothing: the value fields show their
// background alone.
constexpr bool kRasterDrawsText = LUMIVANE_RASTER_TEXT != 0;

// The value field at the pixel, or null.
const gui::CViewRect* fieldAt(int x, int y) {
  for (const gui::CViewRect& field : editor_layout::kFieldRects) {
    if (x >= field.left && x < field.right && y >= field.top && y < field.bottom) return &field;
  }
  return nullptr;
}

class EditorPicture : public EditorSessionFixture {};

TEST_F(EditorPicture, TheOpenedEditorLooksLikeTheReferencePicture) {
  ASSERT_TRUE(session->idle(kSettlingIdles));
  if (std::getenv("LUMIVANE_WRITE_REFERENCE") != nullptr) {
    ASSERT_TRUE(session->snapshot(kReferencePath));
  }
  const RgbPicture reference = loadPicture(kReferencePath);
  ASSERT_EQ(reference.width, 752) << "no reference picture at " << kReferencePath;
  ASSERT_EQ(reference.height, 160);
  const gui::raster::RasterImageCopy shown = screenshot();
  long differing = 0;
  long textLeftOut = 0;
  for (int y = 0; y < reference.height; ++y) {
    for (int x = 0; x < reference.width; ++x) {
      if (shown.colorAt(x, y) == reference.at(x, y)) continue;
      // Without text, a pixel of a value's text shows the field's background (its first pixel
      // inside the outline) and nothing else.
      const gui::CViewRect* field = kRasterDrawsText ? nullptr : fieldAt(x, y);
      if (field && shown.colorAt(x, y) == shown.colorAt(field->left + 1, field->top + 1))
        ++textLeftOut;
      else
        ++differing;
    }
  }
  EXPECT_EQ(differing, 0) << "the editor no longer looks like " << kReferencePath;
  EXPECT_EQ(textLeftOut > 0, !kRasterDrawsText) << "the reference shows the values' text";
}

}  // namespace
