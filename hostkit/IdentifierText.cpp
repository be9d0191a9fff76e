/*
 * Shows the four bytes high to low, as fourCharacters packs them.
 */
#include "hostkit/IdentifierText.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

namespace hostkit {

std::string identifierText(VstInt32 identifier) {
  auto bits = static_cast<std::uint32_t>(identifier);
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", bits);
  std::string characters;
  for (int shift = 24; shift >= 0; shift -= 8) {
    auto character = static_cast<unsigned char>(bits >> shift);
    // Any unprintable byte falls back to the hexadecimal alone, such as the three zero bytes of
    // 0x00000001.
    if (!std::isprint(character)) return hex;
    characters += static_cast<char>(character);
  }
  return "'" + characters + "' (" + hex + ")";
}

}  // namespace hostkit
