// The raster backend's drawing half, the plain calls (the devices, objects and images themselves
// live in RasterDevice, RasterObjects and RasterImage):
// - memory devices: createCompatibleDevice / deleteDevice (CreateCompatibleDC / DeleteDC);
// - resources: findLibraryResource (the images compiled into the library), loadBitmapResource;
// - blending: alphaBlend / transparentBlit (AlphaBlend / TransparentBlt, which the raster backend
//   always has).
// Every window backend of the raster drawing device (headless, X11) draws through these.

#include "gui/platform/Platform.h"
#include "gui/platform/ResourceOverrides.h"
#include "gui/platform/raster/RasterDevice.h"
#include "gui/platform/raster/RasterObjects.h"
#include "resources/EmbeddedResources.h"

namespace gui {
namespace platform {

// --- Memory devices -------------------------------------------------------------------------

PlatformDevice* createCompatibleDevice(PlatformDevice*) {
  return raster::acquireDevice(raster::RasterDevice::Kind::memory, nullptr);
}

void deleteDevice(PlatformDevice* device) {
  raster::recycleDevice(static_cast<raster::RasterDevice*>(device));
}

// --- Library resources ----------------------------------------------------------------------

ResourceBytes findLibraryResource(int32_t id) {
  ResourceBytes bytes;
  if (findResourceOverride(id, bytes)) return bytes;
  if (const resources::EmbeddedResource* embedded = resources::findEmbeddedResource(id & 0xFFFF)) {
    bytes.data = embedded->data;
    bytes.size = embedded->size;
  }
  return bytes;
}

PlatformImage* loadBitmapResource(int32_t) { return nullptr; }

// --- Blending ---------------------------------------------------------------------------------

bool alphaBlend(PlatformDevice* target, int32_t x, int32_t y, int32_t width, int32_t height,
                PlatformDevice* source, int32_t sourceX, int32_t sourceY, BlendFunction blend) {
  return raster::alphaBlend(target, x, y, width, height, source, sourceX, sourceY, width, height,
                            blend);
}

bool transparentBlit(PlatformDevice* target, int32_t x, int32_t y, int32_t width, int32_t height,
                     PlatformDevice* source, int32_t sourceX, int32_t sourceY, PlatformColor key) {
  return raster::transparentBlt(target, x, y, width, height, source, sourceX, sourceY, width,
                                height, key);
}

}  // namespace platform
}  // namespace gui
