#pragma once
#include <atomic>

#include "hostkit/BaseHost.h"

// What the plug-in told the host while it ran.
struct HostLog {
  long automations = 0;
  long beginEdits = 0;
  long endEdits = 0;
};

// The command-line host's side of the plug-in interface: the kit's answers, and a count of the
// automation and edit gestures for the report.
class RenderHost : public hostkit::BaseHost {
 public:
  RenderHost() : BaseHost("lumivane-render") {}
  VstIntPtr answer(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                   float opt) override;
  HostLog log() const;

 private:
  std::atomic<long> automations{0};
  std::atomic<long> beginEdits{0};
  std::atomic<long> endEdits{0};
};

// The one host of the run.
RenderHost& renderHost();
