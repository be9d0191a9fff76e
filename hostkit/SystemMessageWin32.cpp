/*
 * Turns a Win32 error code into the system's message on one line, with the code appended.
 */
#include <windows.h>

#include <algorithm>

#include "hostkit/SystemMessage.h"

namespace hostkit {

std::string systemMessage(unsigned long code) {
  char text[512] = {};
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                code, 0, text, sizeof text, nullptr);
  std::string message(text, length);
  std::replace(message.begin(), message.end(), '\r', ' ');
  std::replace(message.begin(), message.end(), '\n', ' ');
  while (!message.empty() && (message.back() == ' ' || message.back() == '.')) message.pop_back();
  // Messages that name a file leave a placeholder for it.
  std::size_t insert = message.find("%1");
  if (insert != std::string::npos) message.replace(insert, 2, "the file");
  // When FormatMessageA finds no text and returns 0, the result is "(error N)" alone.
  return (message.empty() ? "" : message + " ") + "(error " + std::to_string(code) + ")";
}

}  // namespace hostkit
