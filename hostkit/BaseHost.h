#pragma once
#include <atomic>
#include <string>

#include "host/VstInterface.h"

namespace hostkit {

// A plug-in library's entry point, VSTPluginMain or main.
using EntryPoint = AEffect*(VSTCALLBACK*)(audioMasterCallback);

// The host side of the plug-in interface that every program shares: it answers the version
// (2.4), the current unique ID, idle, the sample rate and block size it last set, its vendor,
// product and version and its language, takes automation and edit gestures, and answers 0 to the
// rest, as a plain host may. A program extends it by overriding answer() and passing on what it
// does not handle. Plug-ins call it from any thread.
class BaseHost {
 public:
  explicit BaseHost(std::string product = "Lumivane host kit");
  virtual ~BaseHost() = default;
  BaseHost(const BaseHost&) = delete;
  BaseHost& operator=(const BaseHost&) = delete;

  virtual VstIntPtr answer(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                           void* ptr, float opt);

  // What the host tells a plug-in that asks; only values a host could run at are kept.
  void setSampleRate(float rate);
  void setBlockSize(VstInt32 frames);
  float sampleRate() const { return rate.load(); }
  VstInt32 blockSize() const { return frames.load(); }

  // The callback handed to entry points. It finds the host through the record's user field,
  // which belongs to the host and which createEffect sets; while an entry point runs (before its
  // record exists) the host being attached answers.
  static VstIntPtr VSTCALLBACK callback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                        VstIntPtr value, void* ptr, float opt);
  // Calls the entry point with the callback, this host answering what the plug-in asks while it
  // builds the effect, and leads the callback of the record it returns (a record with the magic
  // 'VstP') to this host. Null when the entry point gives no effect. Entry points called at the
  // same time from several threads may reach each other's host while they build.
  AEffect* createEffect(EntryPoint entry);

 private:
  std::string product;
  std::atomic<float> rate{44100.0f};
  std::atomic<VstInt32> frames{512};
};

}  // namespace hostkit
