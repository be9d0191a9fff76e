#pragma once
#include <string>

#include "host/VstInterface.h"

namespace hostkit {

// The most inputs or outputs a host gives buffers for; a record that declares more is damaged.
constexpr VstInt32 kMaxChannels = 1024;

// What keeps a record an entry point returned from being used, in words that follow "the effect
// ": no magic 'VstP', a null function the host would call (dispatcher, setParameter,
// getParameter, or a process function its flags promise), or channel counts outside 0 to
// kMaxChannels. Empty when the record is whole.
std::string recordFault(const AEffect& record);

}  // namespace hostkit
