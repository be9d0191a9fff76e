/*
 * Loads one image from a library resource, PNG first and a platform bitmap resource otherwise, and
 * draws rectangular parts of it into a drawing context. Plain copies and keyed draws go through
 * clipBlock, which clips the requested block to the image and moves it by the context's offset.
 * They then use an ImageDevice, which selects the image into a temporary memory device compatible
 * with the context's device for that one draw. Alpha-blended images skip the clipping and go to
 * the platform blend. handle, width, height and alphaBlended are shared by all draws, and dispose
 * resets them before each load.
 */
#include "gui/CBitmap.h"

#include <algorithm>

#include "gui/CDrawContext.h"
#include "gui/PngDecoder.h"
#include "gui/platform/Platform.h"

namespace gui {

namespace {

// A memory device holding the image for the duration of one draw.
class ImageDevice {
 public:
  // Selecting the image returns what the new device held before; it is kept so the destructor can
  // put it back. If no device can be made, previous stays null and ready() reports false.
  ImageDevice(platform::PlatformDevice* reference, platform::PlatformImage* image)
      : device(platform::createCompatibleDevice(reference)) {
    if (device != nullptr) previous = device->selectImage(image);
  }
  // The earlier image is put back only if selection succeeded, and the device is deleted after
  // that; with no device there is nothing to undo.
  ~ImageDevice() {
    if (device == nullptr) return;
    if (previous != nullptr) device->selectImage(previous);
    platform::deleteDevice(device);
  }
  // Copies are deleted so that one device is never restored or deleted twice.
  ImageDevice(const ImageDevice&) = delete;
  ImageDevice& operator=(const ImageDevice&) = delete;
  // False when the image could not be selected (then nothing may be drawn from it).
  bool ready() const { return device != nullptr && previous != nullptr; }
  platform::PlatformDevice* get() const { return device; }

 private:
  platform::PlatformDevice* device;
  platform::PlatformImage* previous = nullptr;
};

// A block to copy from the image: the destination rectangle translated by the context's offset
// and clipped so that its source lies inside the image (copies draw what lies inside).
struct Block {
  int32_t x, y, width, height, sourceX, sourceY;
};

// Works in 64 bits so that a negative source point or the image size minus the source point cannot
// overflow. Example: destination (10, 10, 110, 60), which is 100x50, with source (-5, 20) and an
// 80x40 image gives left 5, top 0, right min(100, 85) = 85 and bottom min(50, 20) = 20. The block
// is then 80x20 at (15, 10) plus the offset, read from (0, 20).
bool clipBlock(const CDrawContext* context, const CViewRect& destination, const CViewPoint& source,
               int32_t imageWidth, int32_t imageHeight, Block& block) {
  const int64_t left = std::max<int64_t>(0, -int64_t(source.x));
  const int64_t top = std::max<int64_t>(0, -int64_t(source.y));
  const int64_t right = std::min<int64_t>(destination.getWidth(), int64_t(imageWidth) - source.x);
  const int64_t bottom =
      std::min<int64_t>(destination.getHeight(), int64_t(imageHeight) - source.y);
  // Nothing of the destination lies over the image, or the destination is empty: the caller draws
  // nothing.
  if (right <= left || bottom <= top) return false;
  block.x = addSaturated(addSaturated(destination.left, int32_t(left)), context->offset.x);
  block.y = addSaturated(addSaturated(destination.top, int32_t(top)), context->offset.y);
  block.width = int32_t(right - left);
  block.height = int32_t(bottom - top);
  block.sourceX = int32_t(source.x + left);
  block.sourceY = int32_t(source.y + top);
  return true;
}

}  // namespace

// The load's result is dropped; getWidth and getHeight show what was actually read.
CBitmap::CBitmap(int32_t resourceId) : resourceId(resourceId) {
  loadFromResource(resourceId);
  transparentColor = CRgbColor(255, 255, 255, 0);
}

CBitmap::~CBitmap() { dispose(); }

// Runs before every load and from the destructor. Because alphaBlended returns to true, a later
// draw of an empty bitmap goes to drawAlphaBlend, which returns on the null handle.
void CBitmap::dispose() {
  platform::deleteObject(handle);
  handle = nullptr;
  width = 0;
  height = 0;
  alphaBlended = true;
}

// The library's resource bytes are tried as PNG first; only when none are found is the platform
// bitmap resource with the same id used.
bool CBitmap::loadFromResource(int32_t id) {
  dispose();
  const platform::ResourceBytes bytes = platform::findLibraryResource(id);
  if (bytes.data != nullptr && bytes.size > 0) return loadPng(bytes);
  return loadPlatformBitmap(id);
}

bool CBitmap::loadFromPath(const void*) {
  dispose();
  return false;
}

// Takes the decoder's image, width and height as they come and answers true; later draws check the
// handle for null.
bool CBitmap::loadPng(const platform::ResourceBytes& bytes) {
  const DecodedPng decoded = decodePng(bytes);
  handle = decoded.image;
  width = decoded.width;
  height = decoded.height;
  alphaBlended = true;
  return true;
}

// Platform bitmaps are drawn by copying or keying, not blending, so alphaBlended is false. If the
// size cannot be read, width and height stay 0 and clipBlock rejects every block.
bool CBitmap::loadPlatformBitmap(int32_t id) {
  handle = platform::loadBitmapResource(id);
  if (handle == nullptr) return false;
  int32_t imageWidth = 0;
  int32_t imageHeight = 0;
  if (!platform::getImageSize(handle, imageWidth, imageHeight)) return false;
  width = imageWidth;
  height = imageHeight;
  alphaBlended = false;
  return true;
}

// Opaque images are clipped and copied with a plain source copy; alpha-blended ones go to
// drawAlphaBlend at full opacity.
void CBitmap::draw(CDrawContext* context, const CViewRect& destination, const CViewPoint& source) {
  if (alphaBlended) {
    drawAlphaBlend(context, destination, source, 255);
    return;
  }
  if (handle == nullptr || context == nullptr || context->getDevice() == nullptr) return;
  Block block;
  if (!clipBlock(context, destination, source, width, height, block)) return;
  // The image stays selected in its memory device only until `image` leaves scope at the end of
  // this call.
  ImageDevice image(context->getDevice(), handle);
  if (!image.ready()) return;
  context->getDevice()->bitBlt(block.x, block.y, block.width, block.height, image.get(),
                               block.sourceX, block.sourceY, platform::kSourceCopy);
}

void CBitmap::drawTransparent(CDrawContext* context, const CViewRect& destination,
                              const CViewPoint& source) {
  if (alphaBlended) {
    drawAlphaBlend(context, destination, source, 255);
    return;
  }
  drawKeyed(context, destination, source, true);
}

// Skips both the alphaBlended check and the transparent blit, so the mask path always runs.
void CBitmap::drawTransparentThroughMask(CDrawContext* context, const CViewRect& destination,
                                         const CViewPoint& source) {
  drawKeyed(context, destination, source, false);
}

// With mayBlit, the platform's transparent blit may handle the key colour; when it is not allowed
// or reports failure, the mask path below runs.
void CBitmap::drawKeyed(CDrawContext* context, const CViewRect& destination,
                        const CViewPoint& source, bool mayBlit) {
  if (handle == nullptr || context == nullptr || context->getDevice() == nullptr) return;
  Block block;
  if (!clipBlock(context, destination, source, width, height, block)) return;
  platform::PlatformDevice* target = context->getDevice();
  ImageDevice image(target, handle);
  if (!image.ready()) return;
  const platform::PlatformColor key = transparentColor.toPlatform();
  if (mayBlit && platform::transparentBlit(target, block.x, block.y, block.width, block.height,
                                           image.get(), block.sourceX, block.sourceY, key)) {
    return;
  }
  // A mask of the key colour, then XOR, AND with the mask, XOR again; where the mask is 1 the
  // destination keeps its pixels.
  platform::PlatformImage* mask = platform::createMonochromeImage(block.width, block.height);
  // Without a mask nothing is drawn.
  if (mask == nullptr) return;
  {
    ImageDevice maskDevice(target, mask);
    if (maskDevice.ready()) {
      // When a colour image is copied into a monochrome one, pixels equal to the source's
      // background colour become 1. The key is therefore set as the image's background for this
      // one copy and put back straight after.
      const platform::PlatformColor imageBackground = image.get()->setBackgroundColor(key);
      maskDevice.get()->bitBlt(0, 0, block.width, block.height, image.get(), block.sourceX,
                               block.sourceY, platform::kSourceCopy);
      image.get()->setBackgroundColor(imageBackground);
      // With a white background and black text, mask bits of 1 expand to white and 0 to black in
      // the AND. The destination thus ends as dest^img^img = dest under the key and 0^img = img
      // elsewhere.
      const platform::PlatformColor oldBackground = target->setBackgroundColor(0xFFFFFF);
      const platform::PlatformColor oldText = target->setTextColor(0x000000);
      target->bitBlt(block.x, block.y, block.width, block.height, image.get(), block.sourceX,
                     block.sourceY, platform::kSourceInvert);
      target->bitBlt(block.x, block.y, block.width, block.height, maskDevice.get(), 0, 0,
                     platform::kSourceAnd);
      target->bitBlt(block.x, block.y, block.width, block.height, image.get(), block.sourceX,
                     block.sourceY, platform::kSourceInvert);
      target->setBackgroundColor(oldBackground);
      target->setTextColor(oldText);
    }
  }
  // maskDevice has already put back its earlier image and been deleted at the closing brace, so
  // the mask is no longer selected when it is freed.
  platform::deleteObject(mask);
}

// Unlike the other draws, no clipBlock: the whole destination size is passed with the unchanged
// source point.
void CBitmap::drawAlphaBlend(CDrawContext* context, const CViewRect& destination,
                             const CViewPoint& source, uint8_t alpha) {
  if (handle == nullptr || context == nullptr || context->getDevice() == nullptr) return;
  const int32_t blockWidth = destination.getWidth();
  const int32_t blockHeight = destination.getHeight();
  if (blockWidth <= 0 || blockHeight <= 0) return;
  platform::BlendFunction blend;
  blend.constantAlpha = alpha;
  // Per-pixel alpha is used only for alpha-blended images; otherwise only the constant opacity
  // applies.
  blend.alphaFormat = alphaBlended ? platform::kSourceAlpha : 0;
  platform::PlatformDevice* target = context->getDevice();
  const int32_t x = addSaturated(destination.left, context->offset.x);
  const int32_t y = addSaturated(destination.top, context->offset.y);
  ImageDevice image(target, handle);
  if (!image.ready()) return;
  // The blend refuses a source block that leaves the image, and a system without blending draws
  // nothing: either way nothing is drawn.
  platform::alphaBlend(target, x, y, blockWidth, blockHeight, image.get(), source.x, source.y,
                       blend);
}

}  // namespace gui
