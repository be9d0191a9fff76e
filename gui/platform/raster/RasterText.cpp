/*
 * Turns a logical font request into a FreeType face that fontconfig finds, and draws single lines
 * of text into a raster image. FontCache::faceFor builds or reuses a face per request key;
 * glyphFor renders each byte's glyph once and keeps its coverage in the face. drawTextLine
 * measures the line with textWidth, aligns it in the rectangle, fills the background when opaque,
 * blends each glyph's coverage in the text colour and draws any underline. The process-wide cache
 * owns the FreeType library and its faces, and it also keeps a request that found no face, as an
 * entry without one.
 */
#include "gui/platform/raster/RasterText.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstring>

#include "gui/platform/raster/RasterImage.h"
#include "gui/platform/raster/RasterObjects.h"

namespace gui {
namespace raster {

namespace {

FT_Face ftFace(FontFace* face) { return static_cast<FT_Face>(face->ftFace); }

int32_t pixelSizeOf(const platform::LogicalFont& logical) {
  // A negative height is taken by magnitude and capped at 1000, so -16 gives 16 pixels; zero gives
  // 12.
  if (logical.height < 0) return std::min(-logical.height, 1000);
  if (logical.height > 0) return std::min(logical.height, 1000);  // approximated as em height
  return 12;
}

// The key holds exactly what decides the match and the size, so two requests differing only in
// other fields share one face; e.g. "Arial", height -16, weight 700, upright gives "Arial/16br".
std::string keyOf(const platform::LogicalFont& logical) {
  // strnlen stays within the array in case the name fills it with no terminator.
  std::string key(logical.faceName, strnlen(logical.faceName, sizeof(logical.faceName)));
  key += '/';
  key += std::to_string(pixelSizeOf(logical));
  key += logical.weight >= 600 ? "b" : "n";
  key += logical.italic ? "i" : "r";
  return key;
}

// Where fontconfig finds the face closest to the request.
bool matchFontFile(const platform::LogicalFont& logical, std::string& path, int& index) {
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return false;
  std::string family(logical.faceName, strnlen(logical.faceName, sizeof(logical.faceName)));
  if (family.empty()) family = "Arial";
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT,
                      logical.weight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, logical.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Configuration and default substitutions fill in the pattern before FcFontMatch, which expects
  // them applied.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return false;
  FcChar8* file = nullptr;
  bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr;
  if (found) {
    // The file string points into `match`, so it is copied before `match` is destroyed below.
    path = reinterpret_cast<const char*>(file);
    // A match without an index uses the first face in the file.
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  }
  FcPatternDestroy(match);
  return found;
}

void readMetrics(FontFace* face) {
  FT_Face ft = ftFace(face);
  const FT_Size_Metrics& metrics = ft->size->metrics;
  // Size metrics are 26.6 fixed point; adding 63 before the shift rounds up, e.g. 700 (10.9 px)
  // gives 11. The descender is negative, hence the negation.
  face->ascent = int32_t((metrics.ascender + 63) >> 6);
  face->descent = int32_t((-metrics.descender + 63) >> 6);
  // The Windows metrics of the face decide the line height there; use them when present.
  if (const auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2))) {
    // A version of 0xFFFF is skipped, as is a face without units per em, which would divide by
    // zero.
    if (os2->version != 0xFFFF && ft->units_per_EM > 0) {
      const double scale = double(metrics.y_ppem) / ft->units_per_EM;
      // E.g. 16 ppem, 2048 units per em and usWinAscent 1854 give 14.48, rounded to 14.
      face->ascent = int32_t(os2->usWinAscent * scale + 0.5);
      face->descent = int32_t(os2->usWinDescent * scale + 0.5);
    }
  }
  if (ft->units_per_EM > 0) {
    const double scale = double(metrics.y_ppem) / ft->units_per_EM;
    // underline_position is negative below the baseline; negated, it becomes pixels below the
    // baseline, at least 1.
    face->underlinePosition = std::max(1, int32_t(-ft->underline_position * scale + 0.5));
    face->underlineThickness = std::max(1, int32_t(ft->underline_thickness * scale + 0.5));
  }
}

uint32_t codePointOf(FontFace* face, uint8_t character) {
  // With a symbol charmap each byte maps into the U+F000 range, e.g. 0x41 to 0xF041.
  return face->symbolCharmap ? 0xF000u + character : character;
}

// Mixes the text colour over the pixel by coverage out of 255, rounding with +127; e.g. blue 255
// over 0 at coverage 128 gives 128. The pixel becomes opaque.
void blendCoverage(uint8_t* pixel, platform::PlatformColor color, uint32_t coverage) {
  const uint32_t inverse = 255 - coverage;
  pixel[0] = uint8_t((platform::blueOf(color) * coverage + pixel[0] * inverse + 127) / 255);
  pixel[1] = uint8_t((platform::greenOf(color) * coverage + pixel[1] * inverse + 127) / 255);
  pixel[2] = uint8_t((platform::redOf(color) * coverage + pixel[2] * inverse + 127) / 255);
  pixel[3] = 255;
}

void fillSpan(const TextTarget& target, const CViewRect& area, platform::PlatformColor color) {
  const CViewRect clipped = area.intersect(target.bounds);
  const uint32_t value = opaquePixel(color);
  for (int32_t y = clipped.top; y < clipped.bottom; ++y) {
    uint8_t* row = target.image->row(y);
    for (int32_t x = clipped.left; x < clipped.right; ++x) std::memcpy(row + x * 4, &value, 4);
  }
}

void drawGlyph(const TextTarget& target, const CViewRect& clip, const Glyph& glyph, int32_t x,
               int32_t baseline) {
  // The bitmap sits glyph.left right of the pen and glyph.top above the baseline; clipping first
  // keeps coverage reads inside the bitmap.
  const int32_t left = x + glyph.left;
  const int32_t top = baseline - glyph.top;
  const CViewRect area =
      CViewRect(left, top, left + glyph.width, top + glyph.height).intersect(clip);
  for (int32_t y = area.top; y < area.bottom; ++y) {
    const uint8_t* coverage = glyph.coverage.data() + (y - top) * glyph.width;
    uint8_t* row = target.image->row(y);
    for (int32_t column = area.left; column < area.right; ++column) {
      const uint8_t amount = coverage[column - left];
      if (amount != 0) blendCoverage(row + column * 4, target.textColor, amount);
    }
  }
}

}  // namespace

// Built on first use and destroyed at exit, which releases every face and the library.
FontCache& FontCache::instance() {
  static FontCache cache;
  return cache;
}

// fontconfig is one per process, shared with the host's toolkit and every other plug-in: the
// cache only asks it (its current configuration loads on the first match) and never finalises
// it. The FreeType library and its faces are the cache's own.
FontCache::FontCache() {
  FT_Library ft = nullptr;
  if (FT_Init_FreeType(&ft) == 0) library = ft;
}

FontCache::~FontCache() {
  for (auto& face : faces) {
    if (face->ftFace != nullptr) FT_Done_Face(ftFace(face.get()));
  }
  faces.clear();
  if (library != nullptr) FT_Done_FreeType(static_cast<FT_Library>(library));
}

FontFace* FontCache::faceFor(const platform::LogicalFont& logical) {
  const std::string key = keyOf(logical);
  for (auto& face : faces) {
    // A cached failure answers null again without asking fontconfig.
    if (face->key == key) return face->ftFace != nullptr ? face.get() : nullptr;
  }
  auto face = std::make_unique<FontFace>();
  face->key = key;
  std::string path;
  int index = 0;
  FT_Face ft = nullptr;
  if (library != nullptr && matchFontFile(logical, path, index) &&
      FT_New_Face(static_cast<FT_Library>(library), path.c_str(), index, &ft) == 0) {
    // The symbol charmap is used only when the face has no Unicode charmap.
    if (FT_Select_Charmap(ft, FT_ENCODING_UNICODE) != 0 &&
        FT_Select_Charmap(ft, FT_ENCODING_MS_SYMBOL) == 0) {
      face->symbolCharmap = true;
    }
    // A width of 0 takes the same size as the height.
    if (FT_Set_Pixel_Sizes(ft, 0, FT_UInt(pixelSizeOf(logical))) == 0) {
      face->ftFace = ft;
      readMetrics(face.get());
    } else {
      FT_Done_Face(ft);
    }
  }
  // Kept even without a face, so later lookups of this key end in the loop above.
  faces.push_back(std::move(face));
  return faces.back()->ftFace != nullptr ? faces.back().get() : nullptr;
}

Glyph& glyphFor(FontFace* face, uint8_t character) {
  Glyph& glyph = face->glyphs[character];
  if (glyph.rendered) return glyph;
  // Marked before rendering, so a character that fails to load or render is not tried again.
  glyph.rendered = true;
  FT_Face ft = ftFace(face);
  if (FT_Load_Char(ft, codePointOf(face, character), FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0 ||
      FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) != 0) {
    return glyph;
  }
  const FT_Bitmap& bitmap = ft->glyph->bitmap;
  glyph.left = ft->glyph->bitmap_left;
  glyph.top = ft->glyph->bitmap_top;
  // The 26.6 advance is rounded to the nearest pixel.
  glyph.advance = int32_t((ft->glyph->advance.x + 32) >> 6);
  // Other pixel modes keep position and advance but no coverage: the pen moves and nothing is
  // drawn.
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return glyph;
  glyph.width = int32_t(bitmap.width);
  glyph.height = int32_t(bitmap.rows);
  glyph.coverage.resize(size_t(glyph.width) * glyph.height);
  // Rows are copied one by one because the bitmap's pitch can differ from its width.
  for (int32_t y = 0; y < glyph.height; ++y) {
    std::memcpy(glyph.coverage.data() + y * glyph.width, bitmap.buffer + y * bitmap.pitch,
                size_t(glyph.width));
  }
  return glyph;
}

int32_t textWidth(FontFace* face, const char* text) {
  int32_t width = 0;
  for (const char* c = text; *c != '\0'; ++c) width += glyphFor(face, uint8_t(*c)).advance;
  return width;
}

int32_t textHeight(FontFace* face) { return face->ascent + face->descent; }

void drawTextLine(const TextTarget& target, FontFace* face, bool underline, const char* text,
                  const CViewRect& rect, uint32_t flags) {
  if (target.image == nullptr || face == nullptr || text == nullptr) return;
  // Alignment uses the whole line's width, measured before clipping.
  const int32_t width = textWidth(face, text);
  const int32_t height = textHeight(face);
  int32_t x = rect.left;
  if (flags & platform::kTextCenter) {
    // 64-bit sum keeps large coordinates from overflowing; e.g. rect 0..100 and width 40 give x
    // 30.
    x = int32_t((int64_t(rect.left) + rect.right - width) / 2);
  } else if (flags & platform::kTextRight) {
    x = rect.right - width;
  }
  int32_t y = rect.top;
  if (flags & platform::kTextVerticalCenter) {
    // E.g. top 0, bottom 20 and height 14 give y 3; without the flag the line is top-aligned.
    y = int32_t(rect.top + (int64_t(rect.bottom) - rect.top - height) / 2);
  }
  const CViewRect clip = rect.intersect(target.bounds);
  if (clip.isEmpty()) return;
  TextTarget clipped = target;
  clipped.bounds = clip;
  if (target.opaque)
    fillSpan(clipped, CViewRect(x, y, x + width, y + height), target.backgroundColor);
  const int32_t baseline = y + face->ascent;
  int32_t pen = x;
  for (const char* c = text; *c != '\0'; ++c) {
    const Glyph& glyph = glyphFor(face, uint8_t(*c));
    drawGlyph(clipped, clip, glyph, pen, baseline);
    pen += glyph.advance;
  }
  if (underline) {
    // The line is centred on underlinePosition below the baseline; e.g. baseline 17, position 2,
    // thickness 1 give top 19.
    const int32_t lineTop = baseline + face->underlinePosition - face->underlineThickness / 2;
    fillSpan(clipped, CViewRect(x, lineTop, x + width, lineTop + face->underlineThickness),
             target.textColor);
  }
}

}  // namespace raster
}  // namespace gui
