#pragma once
#include "host/VstInterface.h"

namespace hostkit {

// Requests a plug-in sends through the host callback beyond the few the interface header names
// (the plug-in side never sends them itself, so they live with the hosts).
enum HostOpcode : VstInt32 {
  kHostCurrentId = 2,
  kHostGetSampleRate = 16,
  kHostGetBlockSize = 17,
  kHostGetVendorString = 32,
  kHostGetProductString = 33,
  kHostGetVendorVersion = 34,
  kHostCanDo = 37,
  kHostGetLanguage = 38,
};

}  // namespace hostkit
