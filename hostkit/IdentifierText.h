#pragma once
#include <string>

#include "host/VstInterface.h"

namespace hostkit {

// A four-character identifier (a unique ID, a file's magic) as people read it: its characters
// when all four are printable, as such identifiers are usually chosen, and its number in
// hexadecimal: "'DMfv' (0x444D6676)", or "0x00000001".
std::string identifierText(VstInt32 identifier);

}  // namespace hostkit
