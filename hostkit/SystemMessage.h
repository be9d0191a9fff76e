#pragma once
#include <string>

namespace hostkit {

// Windows only (SystemMessageWin32.cpp): the system's words for a Win32 error code, on one line
// without the closing full stop, followed by "(error N)".
std::string systemMessage(unsigned long code);

}  // namespace hostkit
