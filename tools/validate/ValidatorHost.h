#pragma once
#include <string>

#include "host/VstInterface.h"
#include "hostkit/BaseHost.h"

// The host side of the plug-in interface, as the validator offers it: the kit's answers (the
// version 2.4, the sample rate and block size it last set...), and a judgement of every
// automation and edit gesture. Plug-ins call it from any thread. Requests that a host would trip
// over (automation of a parameter the plug-in does not have, a value that is not a number) are
// kept as the first problem, which every check looks at when it ends.
class ValidatorHost : public hostkit::BaseHost {
 public:
  // The one host of the process.
  static ValidatorHost& host();
  // What the host tells a plug-in that asks; updated as the validator sets them.
  static void setCurrentRate(float rate);
  static void setCurrentBlockSize(VstInt32 frames);
  // The parameter count of the effects that call, to judge their automation.
  static void setParameterCount(VstInt32 count);
  // The first problem with a request since the start, or empty.
  static std::string problem();
  // The first automation or edit gesture that came while an entry point was still building its
  // effect (hosts ignore those, as the validator does), or empty.
  static std::string earlyRequest();

  VstIntPtr answer(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                   float opt) override;

 private:
  ValidatorHost() : BaseHost("lumivane-validate") {}
};
