#include "hostkit/BaseHost.h"

#include <algorithm>
#include <cstring>

#include "hostkit/HostOpcodes.h"

namespace hostkit {

namespace {

constexpr char kVendor[] = "Velmora";
constexpr VstIntPtr kVendorVersion = 1000;
constexpr VstIntPtr kEnglish = 1;
// The interface's text buffers for the host's vendor and product hold 64 characters.
constexpr std::size_t kHostTextLength = 64;

std::atomic<BaseHost*> attaching{nullptr};

VstIntPtr copyText(void* ptr, const std::string& text) {
  if (!ptr) return 0;
  std::size_t length = std::min(text.size(), kHostTextLength - 1);
  std::memcpy(ptr, text.data(), length);
  static_cast<char*>(ptr)[length] = '\0';
  return 1;
}

}  // namespace

BaseHost::BaseHost(std::string product) : product(std::move(product)) {}

VstIntPtr BaseHost::answer(AEffect* effect, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr,
                           float) {
  switch (opcode) {
    case audioMasterVersion:
      return kVstVersion;
    case kHostCurrentId:
      return effect ? effect->uniqueID : 0;
    case audioMasterIdle:
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
      return 1;
    case kHostGetSampleRate:
      return static_cast<VstIntPtr>(rate.load());
    case kHostGetBlockSize:
      return frames.load();
    case kHostGetVendorString:
      return copyText(ptr, kVendor);
    case kHostGetProductString:
      return copyText(ptr, product);
    case kHostGetVendorVersion:
      return kVendorVersion;
    case kHostGetLanguage:
      return kEnglish;
    default:
      return 0;
  }
}

void BaseHost::setSampleRate(float newRate) {
  if (newRate >= 1.0f && newRate <= 1e7f) rate.store(newRate);
}

void BaseHost::setBlockSize(VstInt32 newFrames) {
  if (newFrames > 0) frames.store(newFrames);
}

VstIntPtr VSTCALLBACK BaseHost::callback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                         VstIntPtr value, void* ptr, float opt) {
  BaseHost* host = effect && effect->user ? static_cast<BaseHost*>(effect->user) : attaching.load();
  if (host) return host->answer(effect, opcode, index, value, ptr, opt);
  // A call from no known effect still learns the interface version, so that it can go on.
  return opcode == audioMasterVersion ? kVstVersion : 0;
}

AEffect* BaseHost::createEffect(EntryPoint entry) {
  BaseHost* previous = attaching.exchange(this);
  AEffect* record = entry(&BaseHost::callback);
  attaching.store(previous);
  // Only a record with the magic is the interface's record; anything else is left untouched.
  if (record && record->magic == kEffectMagic) record->user = this;
  return record;
}

}  // namespace hostkit
